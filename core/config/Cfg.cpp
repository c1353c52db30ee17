// The exported Cfg functions: argument checks, the typed views of a value,
// and the thread error code that every one of them leaves behind.
#include "vantor/Cfg.h"

#include "config/CfgCore.h"
#include "config/CfgStore.h"
#include "platform/KeError.h"

#include <climits>
#include <cstring>

namespace {

CfgStore& Store() { return CfgStore::Instance(); }

// Every exported function ends here, so the thread error code is set even on success. The result
// is only 0 or -1: a missing value stores FileNotFound and returns -1.
int Finish(int error)
{
    KeSetError(error);
    return error == KeErr::Success ? 0 : -1;
}

// A value of another type counts as missing, so the caller keeps its default.
int FindTyped(CfgHandle section, const char* name, CfgType type, CfgValue& value)
{
    int error = Store().Find(section, name, value);
    // A value that is found but has another type fails as InvalidParameter. Any other result of
    // the store, such as FileNotFound, passes through unchanged.
    return error == KeErr::Success && value.type != type ? KeErr::InvalidParameter : error;
}

// Copies a text or binary value; with no buffer, returns the stored size.
int QueryData(CfgHandle section, const char* name, CfgType type, void* buffer, uint32_t size)
{
    CfgValue value;
    if (int error = FindTyped(section, name, type, value))
        return Finish(error);
    // Text is stored without its terminator, and the query adds one byte. "LangGerman.lng" holds
    // 14 bytes, so it needs a buffer of 15.
    size_t terminator = type == CfgType::Sz ? 1 : 0;
    size_t stored = value.bytes.size() + terminator;
    // With no buffer, `size` is ignored and the needed size is returned. It must fit the int
    // result, so a size above INT_MAX fails.
    if (buffer == nullptr) {
        if (stored > INT_MAX)
            return Finish(KeErr::InvalidParameter);
        Finish(KeErr::Success);
        return static_cast<int>(stored);
    }
    // A buffer of exactly the stored size is enough. A smaller one fails before anything is
    // copied.
    if (stored > size)
        return Finish(KeErr::InvalidParameter);
    std::memcpy(buffer, value.bytes.data(), value.bytes.size());
    if (terminator != 0)
        static_cast<char*>(buffer)[value.bytes.size()] = '\0';
    return Finish(KeErr::Success);
}

template<typename T> int QueryNumber(CfgHandle section, const char* name, CfgType type, T* out)
{
    CfgValue value;
    // A null `out` fails without a lookup. `*out` is written only on success, so a caller's
    // default survives a missing or mistyped value.
    int error = out == nullptr ? KeErr::InvalidParameter : FindTyped(section, name, type, value);
    if (error == KeErr::Success)
        *out = static_cast<T>(value.number);
    return Finish(error);
}

} // namespace

int CfgInit(const char* path) { return Finish(Store().Init(path)); }

int CfgShutdown() { return Finish(Store().Shutdown()); }

// On failure the handle is null and the reason is left in the thread error code.
CfgHandle CfgOpen(const char* section)
{
    CfgSection* handle = nullptr;
    Finish(Store().Open(section, handle));
    return handle;
}

// Closing a section also saves the pending changes, so the result can be a save error.
int CfgClose(CfgHandle section) { return Finish(Store().Close(section)); }

int CfgFlush() { return Finish(Store().Flush()); }

int CfgQueryDw(CfgHandle section, const char* name, int32_t* value)
{
    return QueryNumber(section, name, CfgType::Dw, value);
}

int CfgQueryQw(CfgHandle section, const char* name, int64_t* value)
{
    return QueryNumber(section, name, CfgType::Qw, value);
}

int CfgQuerySz(CfgHandle section, const char* name, char* buffer, uint32_t size)
{
    return QueryData(section, name, CfgType::Sz, buffer, size);
}

int CfgQueryBytes(CfgHandle section, const char* name, void* buffer, uint32_t size)
{
    return QueryData(section, name, CfgType::Bytes, buffer, size);
}

int CfgSetDw(CfgHandle section, const char* name, int32_t value)
{
    return Finish(Store().Set(section, name, CfgValue::Dw(value)));
}

int CfgSetQw(CfgHandle section, const char* name, int64_t value)
{
    return Finish(Store().Set(section, name, CfgValue::Qw(value)));
}

int CfgSetSz(CfgHandle section, const char* name, const char* value)
{
    // The stored size, terminator included, must fit the 32-bit sizes of the queries.
    if (value == nullptr || std::strlen(value) >= UINT32_MAX)
        return Finish(KeErr::InvalidParameter);
    return Finish(Store().Set(section, name, CfgValue::Sz(value)));
}

int CfgSetBytes(CfgHandle section, const char* name, const void* data, uint32_t length)
{
    if (data == nullptr && length != 0)
        return Finish(KeErr::InvalidParameter);
    // A null pointer with length 0 stores an empty value.
    std::string bytes = data ? std::string(static_cast<const char*>(data), length) : std::string();
    return Finish(Store().Set(section, name, CfgValue::Bytes(std::move(bytes))));
}

// Unlike the other functions, this leaves the thread error code as it was.
const char* CfgTakeNotice() { return Store().TakeNotice(); }
