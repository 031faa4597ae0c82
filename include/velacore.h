/*
 * velacore.h - the C interface of the VelaCore configuration support library.
 *
 * VelaCore is loaded by the desktop configuration tool of a safety laser
 * scanner. It maps list positions, computes zone geometry and the beam-angle
 * table, runs the CRC-16 and checks parameter blocks read back from the
 * scanner, encodes data blocks, analyses configurations, converts address
 * texts, hands out default passwords, and answers drive, screen and form
 * questions.
 *
 * The header compiles as C99 and as C++. Every function uses the calling
 * convention VELACORE_CALL: __stdcall on 32-bit Windows (exported under the
 * plain, undecorated name), the platform's C convention everywhere else.
 *
 * Multi-byte words inside the records are little-endian; the library is built
 * for little-endian targets only.
 *
 * Pointers: each function's comment says what the host must provide behind a
 * pointer. A pointer may be null only where that comment says so; any other
 * must be valid for the sizes given. The library keeps no pointer it is given
 * beyond the call.
 *
 * Link against the static objects by defining VELACORE_STATIC before
 * including this header.
 */
#ifndef VELACORE_H
#define VELACORE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define VELACORE_CALL __stdcall
#else
#define VELACORE_CALL
#endif

#if defined(VELACORE_STATIC)
#define VELACORE_API
#elif defined(_WIN32)
/* Exports come from the module-definition file, so no dllexport is needed. */
#if defined(VELACORE_BUILD)
#define VELACORE_API
#else
#define VELACORE_API __declspec(dllimport)
#endif
#elif defined(VELACORE_BUILD) && defined(__GNUC__)
#define VELACORE_API __attribute__((visibility("default")))
#else
#define VELACORE_API
#endif

#if defined(__cplusplus)
#define VELACORE_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define VELACORE_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
#define VELACORE_STATIC_ASSERT_JOIN2(a, b) a##b
#define VELACORE_STATIC_ASSERT_JOIN(a, b) VELACORE_STATIC_ASSERT_JOIN2(a, b)
#define VELACORE_STATIC_ASSERT(cond, msg)                                     \
    typedef char VELACORE_STATIC_ASSERT_JOIN(velacore_static_assert_,        \
                                             __LINE__)[(cond) ? 1 : -1]
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Shared scalar types
 * ------------------------------------------------------------------------ */

/* Scanner model number: 2, 3 or 5 (positions 1 to 3 of the host's model
 * list). Models 3 to 5, tested on the unsigned value, have the larger ranges. */
typedef uint16_t ScannerModel;

/* Zone code: 1 and 2 are the two warning zones, every other value is the
 * safety zone. */
typedef uint16_t ZoneKind;

/* Boolean result: one byte, 0 or 1. */
typedef uint8_t VelaBool;

/* ------------------------------------------------------------------------
 * Records shared with the host
 * ------------------------------------------------------------------------ */

#define VELACORE_ZONE_SET_COUNT 70

/* One byte per zone set 0 to 69; 1 means the configuration uses it. */
typedef struct ZoneSetFlags {
    uint8_t inUse[VELACORE_ZONE_SET_COUNT];
} ZoneSetFlags;

/* A parameter block as read back from the scanner: 582, 602 or 792 bytes by
 * block type, always kept in a 792-byte area. */
#define VELACORE_PARAMETER_BLOCK_AREA_SIZE 792
typedef struct ParameterBlock {
    uint8_t bytes[VELACORE_PARAMETER_BLOCK_AREA_SIZE];
} ParameterBlock;

/* The host's record that holds a block read back from the scanner. Only the
 * block area is read. */
#define VELACORE_READ_BACK_BLOCK_OFFSET 190544
typedef struct ReadBackRecord {
    uint8_t hostData[VELACORE_READ_BACK_BLOCK_OFFSET];
    ParameterBlock blockArea;
} ReadBackRecord;

/* One input entry of the zone-input record. */
typedef struct ZoneInputEntry {
    uint16_t zoneSet; /* 0 to 69 name a zone set, 70 and above name none */
    uint8_t notRead[6];
} ZoneInputEntry;

/* The host's zone-input record, 792 bytes. */
typedef struct ZoneInputRecord {
    uint8_t notRead0[6];
    uint16_t selector; /* 0: the entries name the zone sets; 1-70: zone set
                          selector-1 alone; 71 and above: none */
    uint8_t notRead1[8];
    ZoneInputEntry entries[VELACORE_ZONE_SET_COUNT];
    uint8_t notRead2[216];
} ZoneInputRecord;

/* Second and third word of a zone set's scan-count entry. */
typedef struct ScanCountTail {
    uint16_t second;
    uint16_t third;
} ScanCountTail;

/* The host's scan-count record (its first 2,732 bytes). */
typedef struct ScanCountRecord {
    uint8_t notRead0[4];
    uint16_t first[VELACORE_ZONE_SET_COUNT];
    uint8_t notRead1[2308];
    ScanCountTail tail[VELACORE_ZONE_SET_COUNT];
} ScanCountRecord;

/* The host's selection of items to send; a byte of 1 selects its item. */
typedef struct SendSelectionFlags {
    uint8_t singleItems[6];               /* 0-5 */
    uint8_t notRead[70];                  /* 6-75 */
    uint8_t zoneSetFirst[VELACORE_ZONE_SET_COUNT][3];  /* 76-285 */
    uint8_t zoneSetSecond[VELACORE_ZONE_SET_COUNT][3]; /* 286-495 */
    uint8_t moreSingleItems[14];          /* 496-509 */
    uint8_t extraItem;                    /* 510 */
    uint8_t itemsBeforeExtra[3];          /* 511-513 */
    uint8_t itemsAfterExtra[3];           /* 514-516 */
} SendSelectionFlags;

/* The default password of a user level: seven characters, no terminating
 * zero, then the level as requested.
 *
 * Get_DefaultPwd allocates the record and hands it over. Release it on
 * Windows with HeapFree(GetProcessHeap(), 0, record), elsewhere with free(). */
typedef struct DefaultPwdRecord {
    char password[7];
    uint8_t level;
} DefaultPwdRecord;

/* ------------------------------------------------------------------------
 * The host's form, as SetConfigParamsInterfaceByProtocol sees it
 * ------------------------------------------------------------------------ */

typedef struct HostControl HostControl;

/* The operations of a host control, in this order. Flags are 0 or 1; the
 * further operation is called with 0 just before the switched control is
 * disabled. */
typedef struct HostControlOps {
    void(VELACORE_CALL *setVisible)(HostControl *control, uint8_t visible);
    void(VELACORE_CALL *setEnabled)(HostControl *control, uint8_t enabled);
    void(VELACORE_CALL *furtherOperation)(HostControl *control,
                                          int32_t argument);
} HostControlOps;

/* A host control: its first field points to its operations. */
struct HostControl {
    const HostControlOps *ops;
};

/* The configuration-parameters form: four pointer-sized fields. */
typedef struct ConfigParamsForm {
    HostControl *conditionalControl;
    void *notUsed;
    HostControl *switchedControl;
    HostControl *shownControl;
} ConfigParamsForm;

/* ------------------------------------------------------------------------
 * Layout checks
 * ------------------------------------------------------------------------ */

VELACORE_STATIC_ASSERT(sizeof(ScannerModel) == 2, "ScannerModel is 16 bits");
VELACORE_STATIC_ASSERT(sizeof(ZoneKind) == 2, "ZoneKind is 16 bits");
VELACORE_STATIC_ASSERT(sizeof(ZoneSetFlags) == 70, "ZoneSetFlags size");
VELACORE_STATIC_ASSERT(sizeof(ParameterBlock) == 792, "ParameterBlock size");
VELACORE_STATIC_ASSERT(sizeof(ReadBackRecord) == 191336, "ReadBackRecord size");
VELACORE_STATIC_ASSERT(offsetof(ReadBackRecord, blockArea) == 190544,
                       "ReadBackRecord block area");
VELACORE_STATIC_ASSERT(sizeof(ZoneInputEntry) == 8, "ZoneInputEntry size");
VELACORE_STATIC_ASSERT(sizeof(ZoneInputRecord) == 792, "ZoneInputRecord size");
VELACORE_STATIC_ASSERT(offsetof(ZoneInputRecord, selector) == 6,
                       "ZoneInputRecord selector");
VELACORE_STATIC_ASSERT(offsetof(ZoneInputRecord, entries) == 16,
                       "ZoneInputRecord entries");
VELACORE_STATIC_ASSERT(offsetof(ZoneInputRecord, notRead2) == 576,
                       "ZoneInputRecord tail");
VELACORE_STATIC_ASSERT(sizeof(ScanCountRecord) == 2732, "ScanCountRecord size");
VELACORE_STATIC_ASSERT(offsetof(ScanCountRecord, first) == 4,
                       "ScanCountRecord first words");
VELACORE_STATIC_ASSERT(offsetof(ScanCountRecord, tail) == 2452,
                       "ScanCountRecord second and third words");
VELACORE_STATIC_ASSERT(sizeof(SendSelectionFlags) == 517,
                       "SendSelectionFlags size");
VELACORE_STATIC_ASSERT(offsetof(SendSelectionFlags, zoneSetFirst) == 76,
                       "SendSelectionFlags first zone-set items");
VELACORE_STATIC_ASSERT(offsetof(SendSelectionFlags, zoneSetSecond) == 286,
                       "SendSelectionFlags second zone-set items");
VELACORE_STATIC_ASSERT(offsetof(SendSelectionFlags, moreSingleItems) == 496,
                       "SendSelectionFlags items 496-509");
VELACORE_STATIC_ASSERT(offsetof(SendSelectionFlags, extraItem) == 510,
                       "SendSelectionFlags extra item");
VELACORE_STATIC_ASSERT(offsetof(SendSelectionFlags, itemsBeforeExtra) == 511,
                       "SendSelectionFlags items 511-513");
VELACORE_STATIC_ASSERT(offsetof(SendSelectionFlags, itemsAfterExtra) == 514,
                       "SendSelectionFlags items 514-516");
VELACORE_STATIC_ASSERT(sizeof(DefaultPwdRecord) == 8, "DefaultPwdRecord size");
VELACORE_STATIC_ASSERT(offsetof(DefaultPwdRecord, level) == 7,
                       "DefaultPwdRecord level");
VELACORE_STATIC_ASSERT(offsetof(ConfigParamsForm, conditionalControl) == 0,
                       "ConfigParamsForm conditional control");
VELACORE_STATIC_ASSERT(offsetof(ConfigParamsForm, switchedControl) ==
                           2 * sizeof(void *),
                       "ConfigParamsForm switched control");
VELACORE_STATIC_ASSERT(offsetof(ConfigParamsForm, shownControl) ==
                           3 * sizeof(void *),
                       "ConfigParamsForm shown control");

/* ------------------------------------------------------------------------
 * List mappings
 * ------------------------------------------------------------------------ */

/* Model-list position 1, 2, 3 to model 2, 3, 5; anything else to 0. */
VELACORE_API ScannerModel VELACORE_CALL
ScannerModelListIndexToModelNum(int32_t listPosition);
/* Model 2, 3, 5 to model-list position 1, 2, 3; anything else to 0. */
VELACORE_API int32_t VELACORE_CALL ScannerModelNumToListIndex(ScannerModel model);
/* Scan count to its list position, count - 1, with 0 for the count 0. */
VELACORE_API int32_t VELACORE_CALL ScanCountToListIndex(uint16_t scanCount);
/* List position to its scan count, position + 1 kept to 16 bits. */
VELACORE_API int16_t VELACORE_CALL ListIndexToScanCount(int16_t listPosition);
/* Scan counts 1 to 16 to positions 0 to 15; anything else to 0. */
VELACORE_API int16_t VELACORE_CALL ScancountValueToListIndex(int16_t scanCount);

/* ------------------------------------------------------------------------
 * CRC-16 and the parameter-block check
 * ------------------------------------------------------------------------ */

/* Fills the process-wide CRC-16 table (polynomial 0x755B); call it once
 * before any CRC is computed. Later calls change nothing. */
VELACORE_API void VELACORE_CALL init_crc16_table(void);
/* CRC-16 over length bytes from the start value; a result can be passed as
 * the start value of a call over the following bytes. data must hold length
 * readable bytes; it may be null only when length is 0, which gives the start
 * value. */
VELACORE_API uint16_t VELACORE_CALL calculate_crc16_step(uint16_t startValue,
                                                         const uint8_t *data,
                                                         uint32_t length);
/* 1 when the parameter block in the record's block area is intact, else 0.
 * blockType 0 to 2: a 582-byte block with its CRC word at 580; 3: 602 bytes,
 * CRC word at 790; 4 and above: 792 bytes, CRC word at 790. A non-zero
 * invertFlag compares with the complement of the stored word (types 0 to 3),
 * or takes the CRC with the word at 580 complemented (types 4 and above). The
 * CRC table must have been filled; the record is not changed. */
VELACORE_API VelaBool VELACORE_CALL VerifyReadParameterCrc(
    uint16_t invertFlag, uint16_t blockType, ReadBackRecord record);

/* ------------------------------------------------------------------------
 * Zone geometry and the beam-angle table
 * ------------------------------------------------------------------------ */

/* Beams of a zone: 339 for a warning zone, 677 for the safety zone. */
VELACORE_API uint16_t VELACORE_CALL Get_Beams_perZone(ZoneKind kind);
/* The smaller half of a zone's beams for selectors 0 and 1, else the larger. */
VELACORE_API uint16_t VELACORE_CALL Get_Beams_perHalfZone(ZoneKind kind,
                                                          uint16_t half);
/* Largest safety-zone range for a range setting and model. */
VELACORE_API double VELACORE_CALL GetSafetyZoneMaxRange_II(uint16_t rangeSetting,
                                                           ScannerModel model);
/* Largest warning-zone range for a model. */
VELACORE_API double VELACORE_CALL GetWarningZoneMaxRange_II(ScannerModel model);
/* Largest range of a zone, plus its measurement error when addError is 1. */
VELACORE_API double VELACORE_CALL GetZoneMaxRange_II(ZoneKind kind,
                                                     int32_t addError,
                                                     uint16_t rangeSetting,
                                                     ScannerModel model);
/* Measurement error that goes with a range: 10, or 11 for models 3 to 5
 * above 300. */
VELACORE_API double VELACORE_CALL GetMeasurementError(double range,
                                                      ScannerModel model);
/* A beam range clamped into 9 .. maximum (above it: maximum - 0.6). */
VELACORE_API double VELACORE_CALL VerifyBeamRange(double beamRange,
                                                  double maximum);
/* Fills beams with the zone's beam angles in radians, each cut toward zero to
 * a multiple of 1/factor by RoundOffDouble: 339 values (every second beam)
 * for a warning zone, 677 otherwise. Writes exactly that many doubles: beams
 * must not be null and must have room for 339 doubles (kinds 1 and 2) or 677
 * (any other kind). */
VELACORE_API void VELACORE_CALL BeamAngle_InitZoneBeams(ZoneKind kind,
                                                        double *beams,
                                                        double factor);
/* value cut toward zero to a multiple of 1/factor. The product is formed in
 * double-extended precision and cut without first rounding it to double (0.3
 * with the factor 10 gives 0.2); the whole number wraps at 32 bits, and a
 * product beyond 64 bits, a NaN or an infinite value gives 0. The same bits on
 * every host, whatever the caller's floating-point state. */
VELACORE_API double VELACORE_CALL RoundOffDouble(double value, double factor);

/* ------------------------------------------------------------------------
 * Configuration analysis
 * ------------------------------------------------------------------------ */

/* 1 when a zone set in use among 1 to 69 has a scan-count entry other than
 * zone set 0's. inUse must point to a whole record (not null); it is only
 * read. */
VELACORE_API VelaBool VELACORE_CALL IsMultiScanCount(const ZoneSetFlags *inUse,
                                                     ScanCountRecord scanCounts);
/* 1 when exactly one of the two flags is 1 and the other 0. */
VELACORE_API VelaBool VELACORE_CALL IsNonSafetyOutputActive(uint8_t first,
                                                            uint8_t second);
/* Marks the zone sets that the zone-input record refers to; returns their
 * number, or 1 when the record's selector is not 0. inUse must point to a
 * writable record (not null): all 70 bytes are written, 1 or 0. */
VELACORE_API uint16_t VELACORE_CALL
Config_GetDefinedDzsFromZinp(ZoneInputRecord zoneInput, ZoneSetFlags *inUse);
/* Number of items to send. Both must point to whole records (neither null);
 * they are only read. */
VELACORE_API uint16_t VELACORE_CALL Config_GetSendItemCount(
    const ZoneSetFlags *inUse, const SendSelectionFlags *selection);

/* ------------------------------------------------------------------------
 * Data encoding
 * ------------------------------------------------------------------------ */

/* XORs every little-endian word of source with key into destination (an odd
 * last byte with the key's low byte). length counts bytes: source must hold
 * length readable bytes and destination room for length bytes. destination may
 * be source; otherwise the two must not overlap. Either may be null only when
 * length is 0, which reads and writes nothing. */
VELACORE_API void VELACORE_CALL EnDecodeData(const uint8_t *source, uint16_t key,
                                             uint16_t length,
                                             uint8_t *destination);

/* ------------------------------------------------------------------------
 * Address texts
 * ------------------------------------------------------------------------ */

/* Zero bits below the lowest one bit of mask; 32 for 0. */
VELACORE_API int32_t VELACORE_CALL GetHostAddrSize(uint32_t mask);
/* Dotted address text to its 32-bit value, first part most significant; part
 * values are added, so they carry and borrow. Only the first 16 characters
 * count; the text is not changed. It must be readable up to its terminating
 * zero or its 16th character, whichever comes first. A null text gives 0. */
VELACORE_API int32_t VELACORE_CALL IpAddrDotToInt(const char *text);
/* Six bytes as "XX-XX-XX-XX-XX-XX", in a buffer of the calling thread that
 * stays readable until its next call, the thread's end or the library's
 * unload. address must hold six readable bytes; a null address gives an empty
 * text, as does a thread for which no buffer can be allocated. The result is
 * never null. */
VELACORE_API const char *VELACORE_CALL MacAddrToString(const uint8_t *address);
/* 1 when the text begins with "169" and "254" dotted parts. Overwrites the
 * dot behind each of the first two dotted parts with a zero byte, so the text
 * must be writable and end in a terminating zero. A null text gives 0. */
VELACORE_API VelaBool VELACORE_CALL Is_LinkLocalIp(char *text);

/* ------------------------------------------------------------------------
 * Default passwords
 * ------------------------------------------------------------------------ */

/* A new record with the default password of a user level 1 to 4 (seven zero
 * bytes for any other level) and the level: eight bytes that belong to the
 * caller, who releases them once; see DefaultPwdRecord. NULL when they cannot
 * be allocated. */
VELACORE_API DefaultPwdRecord *VELACORE_CALL Get_DefaultPwd(uint8_t userLevel);

/* ------------------------------------------------------------------------
 * Drive, screen and form helpers
 * ------------------------------------------------------------------------ */

/* 0 and the file-system name of the drive, at most 9 characters (a buffer of
 * the calling thread, readable until its next call, the thread's end or the
 * library's unload), or 1 with *fileSystemName untouched, also when no buffer
 * can be allocated. rootPath is the drive's root with a terminating
 * zero ("C:\\"), or null for the drive of the current directory;
 * fileSystemName must not be null. On Linux: the type of the mounted file
 * system that holds the path ("ext4", "tmpfs", ...), null meaning the current
 * directory. */
VELACORE_API int32_t VELACORE_CALL GetDriveFileSystemName(
    const char *rootPath, const char **fileSystemName);
/* 1 and the disk's total free bytes (not only the caller's share), or 0 with
 * *freeBytes untouched. rootPath as for GetDriveFileSystemName, null included;
 * freeBytes must not be null. */
VELACORE_API VelaBool VELACORE_CALL Sys_GetDiskFreeSpaceEx(const char *rootPath,
                                                           uint64_t *freeBytes);
/* The screen's pixels per inch divided by 96, read once per load of the
 * library; 1.0 on Linux. */
VELACORE_API float VELACORE_CALL GetScaledPixelPerInch(void);
/* Font size for a pixel density: 7 above 120, 8 from 97 to 120, else 9. */
VELACORE_API int32_t VELACORE_CALL GetFormFontSize(int32_t pixelsPerInch);
/* By the protocol code's high half: below 6, hides the shown control and
 * disables the other two; else shows the shown control, enables the switched
 * one, and enables the conditional one only for a low half of 2 or 5. form
 * must not be null, its three controls must be valid, and each control's ops
 * must point to its three operations. notUsed is never read. */
VELACORE_API void VELACORE_CALL
SetConfigParamsInterfaceByProtocol(ConfigParamsForm *form, uint32_t protocolCode);

#ifdef __cplusplus
}
#endif

#endif /* VELACORE_H */
