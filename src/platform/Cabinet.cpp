/*
 * Wraps libmspack's cabinet decompressor so that it reads and writes only through the caller's
 * integer-handle file calls. CabinetCreate builds a context whose mspack_system table points at
 * the Sys functions below, and each of those turns libmspack's file object into a CabFile around a
 * caller handle. CabinetCopy opens one cabinet and walks its members. For each member it asks
 * `notify` for a handle, parks that handle in pendingMember so the decompressor's next write-mode
 * open takes it, extracts the member, then reports it finished. Failures go into the caller's
 * CabinetError, when one was given, and CabinetDestroy releases a context that CabinetCreate
 * returned.
 */
#include "platform/Cabinet.h"

#include <fcntl.h>
#include <mspack.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libmspack reads and writes through an mspack_system of ours, which forwards every call to
// the caller's file calls. The member being extracted is written to the handle that the
// notification call created, so the decompressor never names a member file itself.

namespace {

// One is allocated with malloc per successful SysOpen and freed in SysClose; it ties a caller
// handle to the context whose calls serve it.
struct CabFile {
    CabinetContext* context;
    int handle;
    bool member;  // a member's handle belongs to the notification call, which closes it
};

}  // namespace

struct CabinetContext {
    mspack_system sys;  // first, so that libmspack's `self` leads back here
    CabinetFileCalls calls;
    CabinetError* error;
    mscab_decompressor* decompressor;
    // -1 when no member is waiting; CabinetCopy sets it only for the span of one extract call.
    int pendingMember;
};

namespace {

// This cast holds only while `sys` stays the first member, because libmspack hands back the
// address of context->sys as `self`.
CabinetContext* ContextOf(mspack_system* self) { return reinterpret_cast<CabinetContext*>(self); }

mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
    CabinetContext* context = ContextOf(self);
    int handle = -1;
    bool member = false;
    // A read-mode open goes to the caller's open call. A write-mode open succeeds only when a
    // member handle is pending, and it takes that handle, so a second write-mode open in the same
    // extract gets null. Any other mode also gets null.
    if (mode == MSPACK_SYS_OPEN_READ) {
        handle = context->calls.open(filename, O_RDONLY, 0);
    } else if (mode == MSPACK_SYS_OPEN_WRITE && context->pendingMember != -1) {
        handle = context->pendingMember;
        context->pendingMember = -1;
        member = true;
    }
    if (handle == -1) return nullptr;
    auto* file = static_cast<CabFile*>(std::malloc(sizeof(CabFile)));
    // Only a handle opened here is closed on allocation failure; a member handle stays with
    // CabinetCopy, which closes it when extract fails.
    if (!file) {
        if (!member) context->calls.close(handle);
        return nullptr;
    }
    *file = {context, handle, member};
    return reinterpret_cast<mspack_file*>(file);
}

void SysClose(mspack_file* raw) {
    auto* file = reinterpret_cast<CabFile*>(raw);
    if (!file) return;
    // Member handles are left open for the notification call's CabinetCloseFileInfo step.
    if (!file->member) file->context->calls.close(file->handle);
    std::free(file);
}

int SysRead(mspack_file* raw, void* buffer, int bytes) {
    auto* file = reinterpret_cast<CabFile*>(raw);
    // A negative count is refused before the cast, where it would otherwise turn into a huge
    // unsigned count.
    if (!file || bytes < 0) return -1;
    return file->context->calls.read(file->handle, buffer, static_cast<unsigned>(bytes));
}

int SysWrite(mspack_file* raw, void* buffer, int bytes) {
    auto* file = reinterpret_cast<CabFile*>(raw);
    if (!file || bytes < 0) return -1;
    return file->context->calls.write(file->handle, buffer, static_cast<unsigned>(bytes));
}

int SysSeek(mspack_file* raw, off_t offset, int mode) {
    auto* file = reinterpret_cast<CabFile*>(raw);
    if (!file) return -1;
    // Any mode other than CUR or END is treated as SEEK_SET.
    int origin = SEEK_SET;
    if (mode == MSPACK_SYS_SEEK_CUR) origin = SEEK_CUR;
    if (mode == MSPACK_SYS_SEEK_END) origin = SEEK_END;
    // libmspack wants 0 on success, so the new position the caller's seek returns is dropped here
    // and fetched by SysTell.
    return file->context->calls.seek(file->handle, static_cast<long>(offset), origin) < 0 ? -1 : 0;
}

off_t SysTell(mspack_file* raw) {
    auto* file = reinterpret_cast<CabFile*>(raw);
    if (!file) return -1;
    // Tell is a seek of 0 from the current position, which returns the position or -1.
    return static_cast<off_t>(file->context->calls.seek(file->handle, 0, SEEK_CUR));
}

// The decompressor's diagnostic messages are discarded.
void SysMessage(mspack_file*, const char*, ...) {}

void* SysAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }

void SysFree(void* ptr) { std::free(ptr); }

void SysCopy(void* src, void* dest, size_t bytes) { std::memcpy(dest, src, bytes); }

// With no error record nothing is stored, and a later failure overwrites an earlier one.
void Fail(CabinetContext* context, int operation, int type) {
    if (!context->error) return;
    context->error->operation = operation;
    context->error->type = type;
    context->error->failed = true;
}

// Packs the date in the DOS layout, with the year counted from 1980 and masked to 7 bits. For
// 2001-03-15 this gives 21 << 9 | 3 << 5 | 15 = 10752 + 96 + 15 = 10863.
uint16_t PackedDate(const mscabd_file& f) {
    const int year = f.date_y - 1980;
    return static_cast<uint16_t>(((year & 0x7F) << 9) | ((f.date_m & 0x0F) << 5) |
                                 (f.date_d & 0x1F));
}

// Seconds are stored halved, so odd seconds lose one. For 14:30:45 this gives 14 << 11 | 30 << 5 |
// 22 = 28672 + 960 + 22 = 29654.
uint16_t PackedTime(const mscabd_file& f) {
    return static_cast<uint16_t>(((f.time_h & 0x1F) << 11) | ((f.time_m & 0x3F) << 5) |
                                 ((f.time_s / 2) & 0x1F));
}

// Larger than libmspack's default of 4 KiB: fewer, larger reads through the callbacks.
constexpr int kInputBufferSize = 64 * 1024;

}  // namespace

CabinetContext* CabinetCreate(const CabinetFileCalls& calls, CabinetError* error) {
    // The error record is reset first, so that a successful create leaves failed false.
    if (error) *error = CabinetError();
    auto* context = new CabinetContext();
    context->sys = {SysOpen,    SysClose, SysRead, SysWrite, SysSeek, SysTell,
                    SysMessage, SysAlloc, SysFree, SysCopy,  nullptr};
    context->calls = calls;
    context->error = error;
    context->pendingMember = -1;
    // When the self-test fails, no decompressor is made, and the failure is reported as
    // CabinetNoMemory with the self-test's code as `type`. A failed allocation reports the same
    // operation with type MSPACK_ERR_OK.
    int selftest = MSPACK_ERR_OK;
    MSPACK_SYS_SELFTEST(selftest);
    context->decompressor =
        selftest == MSPACK_ERR_OK ? mspack_create_cab_decompressor(&context->sys) : nullptr;
    if (!context->decompressor) {
        Fail(context, CabinetNoMemory, selftest);
        delete context;
        return nullptr;
    }
    context->decompressor->set_param(context->decompressor, MSCABD_PARAM_DECOMPBUF,
                                     kInputBufferSize);
    return context;
}

bool CabinetCopy(CabinetContext* context, const char* name, const char* directory,
                 CabinetNotify notify, void* user) {
    // These argument checks return false without touching the error record.
    if (!context || !name || !notify) return false;
    mscab_decompressor* d = context->decompressor;
    // `directory` is a plain prefix with no separator added, so "data/" plus "a.cab" gives
    // "data/a.cab", while "data" would give "dataa.cab".
    const std::string path = std::string(directory ? directory : "") + name;
    mscabd_cabinet* cab = d->open(d, path.c_str());
    if (!cab) {
        Fail(context, CabinetCannotOpen, d->last_error(d));
        return false;
    }
    CabinetNotification info;
    info.name = name;
    info.user = user;
    // The return value of the CabinetInfo call is ignored.
    notify(CabinetInfo, info);

    bool ok = true;
    for (mscabd_file* f = cab->files; f && ok; f = f->next) {
        CabinetNotification note;
        note.name = f->filename;
        note.size = f->length;
        note.date = PackedDate(*f);
        note.time = PackedTime(*f);
        note.attributes = static_cast<uint16_t>(f->attribs);
        note.user = user;
        const intptr_t handle = notify(CabinetCopyFile, note);
        // 0 skips the member and -1 stops the whole copy. Any other value is taken as a handle and
        // narrowed to int.
        if (handle == 0) continue;
        if (handle == -1) {
            Fail(context, CabinetTargetFailed, 0);
            ok = false;
            break;
        }
        // The handle is parked just before extract so that SysOpen's write mode takes it, and it
        // is cleared afterwards so no later open can pick it up. The filename passed to extract is
        // never used as a path, because SysOpen ignores the name in write mode.
        context->pendingMember = static_cast<int>(handle);
        const int result = d->extract(d, f, f->filename);
        context->pendingMember = -1;
        note.handle = static_cast<int>(handle);
        if (result != MSPACK_ERR_OK) {
            // On a failed member the notification call is never asked to finish it, so its handle
            // is closed here. Members finished before it stay.
            context->calls.close(note.handle);
            Fail(context, CabinetBadMember, result);
            ok = false;
            break;
        }
        // A refusal here sets ok to false, which ends the loop through its condition rather than
        // through a break.
        if (notify(CabinetCloseFileInfo, note) == 0) {
            Fail(context, CabinetTargetFailed, 0);
            ok = false;
        }
    }
    // Every path that opened the cabinet reaches this close.
    d->close(d, cab);
    return ok;
}

void CabinetDestroy(CabinetContext* context) {
    if (!context) return;
    // The decompressor goes first, because it holds a pointer to context->sys inside the context
    // that is deleted next.
    mspack_destroy_cab_decompressor(context->decompressor);
    delete context;
}
