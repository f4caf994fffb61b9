#pragma once
// The cabinet decompressor that the archive extraction drives. It reads the cabinet only
// through the caller's file calls (so the caller can undo the scrambling as bytes arrive) and
// hands every member to the caller's notification call, which creates the member's file and
// finishes it. Handles are the C library's integer file descriptors.
#include <cstdint>

struct CabinetFileCalls {
    int (*open)(const char* path, int flags, int mode);  // flags and mode as for open(2)
    int (*read)(int handle, void* buffer, unsigned count);
    int (*write)(int handle, const void* buffer, unsigned count);
    int (*close)(int handle);
    long (*seek)(int handle, long distance, int origin);  // returns the new position or -1
};

enum CabinetNotificationType : int {
    CabinetInfo = 0,           // the cabinet was opened
    CabinetPartialFile = 1,    // a member continued from an earlier cabinet (not supported)
    CabinetCopyFile = 2,       // return a handle to write the member to, 0 to skip, -1 to stop
    CabinetCloseFileInfo = 3,  // the member is written: finish it; return 1, or 0 to stop
    CabinetNextCabinet = 4,
    CabinetEnumerate = 5,
};

struct CabinetNotification {
    const char* name = "";  // the member's path inside the cabinet, as stored
    uint32_t size = 0;
    uint16_t date = 0;        // packed local date: day | month << 5 | (year - 1980) << 9
    uint16_t time = 0;        // packed local time: seconds / 2 | minute << 5 | hour << 11
    uint16_t attributes = 0;  // read-only 0x01, hidden 0x02, system 0x04, archive 0x20, ...
    int handle = -1;          // the member's handle, for CabinetCloseFileInfo
    void* user = nullptr;
};

using CabinetNotify = intptr_t (*)(CabinetNotificationType type, CabinetNotification& note);

struct CabinetError {
    int operation = 0;  // what failed: one of CabinetFailure
    int type = 0;       // the decompressor's own error number
    bool failed = false;
};

enum CabinetFailure : int {
    CabinetOk = 0,
    CabinetCannotOpen = 1,    // the cabinet could not be opened or is not a cabinet
    CabinetBadMember = 2,     // a member could not be decompressed
    CabinetTargetFailed = 3,  // the notification refused to create or finish a member
    CabinetNoMemory = 4,
};

struct CabinetContext;

// Null when the decompressor cannot be set up; the reason is in `error`.
CabinetContext* CabinetCreate(const CabinetFileCalls& calls, CabinetError* error);
// Extracts every member of the cabinet `directory` + `name` through `notify`, in the order
// stored. True when the cabinet was read to its end; false when it could not be opened or a
// member failed, which stops the extraction (members already finished stay).
bool CabinetCopy(CabinetContext* context, const char* name, const char* directory,
                 CabinetNotify notify, void* user);
void CabinetDestroy(CabinetContext* context);
