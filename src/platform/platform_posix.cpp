// Platform layer (posix). PLACEHOLDER: not built yet.
