// Platform layer (windows). PLACEHOLDER: not built yet.
