// The register block of the crash report for the processor in use, in the
// layout of the 32-bit x86 report: rows of four registers, the segment
// registers, then the code and stack addresses.
#include "platform/CrashReport.h"

namespace {
// Every general register value is printed as 16 hex digits, the width of a 64-bit value.
constexpr int kDigits = 16;
} // namespace

#if defined(__x86_64__)

namespace {

// Set in uc_flags when the kernel saved ss in the top of REG_CSGSFS.
constexpr unsigned long kSavedSs = 0x2;

// Paired entry by entry with kIndexes: each row becomes one AddRow call of four registers.
constexpr const char* kNames[4][4] = {
    { "rax", "rbx", "rcx", "rdx" },
    { "rsi", "rdi", "rbp", "rsp" },
    { "r8", "r9", "r10", "r11" },
    { "r12", "r13", "r14", "r15" },
};
constexpr int kIndexes[4][4] = {
    { REG_RAX, REG_RBX, REG_RCX, REG_RDX },
    { REG_RSI, REG_RDI, REG_RBP, REG_RSP },
    { REG_R8, REG_R9, REG_R10, REG_R11 },
    { REG_R12, REG_R13, REG_R14, REG_R15 },
};
// The page-fault error code's bit for a write access.
constexpr unsigned long kWriteFault = 0x2;

// gregs holds signed values; the cast keeps their bits, so the report shows them as unsigned hex.
uint64_t Reg(const ucontext_t* context, int index)
{
    return static_cast<uint64_t>(context->uc_mcontext.gregs[index]);
}

// Prints four hex digits, or ---- when the kernel did not save that segment value.
void AddSegment(ReportText& text, uint64_t value, bool known)
{
    if (known)
        text.AddHex(value, 4);
    else
        text.Add("----");
}

} // namespace

uintptr_t CrashProgramCounter(const ucontext_t* context) { return Reg(context, REG_RIP); }

uintptr_t CrashStackPointer(const ucontext_t* context) { return Reg(context, REG_RSP); }

// Reads the write-access bit of the error code that the signal's context keeps in REG_ERR.
bool CrashIsWrite(const ucontext_t* context) { return (Reg(context, REG_ERR) & kWriteFault) != 0; }

void CrashAddRegisters(ReportText& text, const ucontext_t* context)
{
    for (int row = 0; row < 4; ++row) {
        uint64_t values[4];
        for (int i = 0; i < 4; ++i)
            values[i] = Reg(context, kIndexes[row][i]);
        text.AddRow(kNames[row], values, 4, kDigits);
    }
    // REG_CSGSFS packs four 16-bit values: from the low end, cs, gs, fs and then ss. For example,
    // 0x002B000000000033 gives cs 0x33 and ss 0x2B.
    uint64_t segments = Reg(context, REG_CSGSFS);
    uint64_t cs = segments & 0xFFFF;
    uint64_t gs = (segments >> 16) & 0xFFFF;
    uint64_t fs = (segments >> 32) & 0xFFFF;
    uint64_t ss = segments >> 48;
    bool ssKnown = (context->uc_flags & kSavedSs) != 0;
    const char* names[] = { "cs", "fs", "gs", "ss" };
    uint64_t values[] = { cs, fs, gs, ss };
    text.Add("\n");
    // The row lists fs before gs. When ss was not saved, a count of 3 drops it, since it comes
    // last.
    text.AddRow(names, values, ssKnown ? 4 : 3, 4);
    text.Add("\ncs:rip   ");
    text.AddHex(cs, 4);
    text.Add(":");
    text.AddHex(Reg(context, REG_RIP), kDigits);
    text.Add("\nss:rsp   ");
    AddSegment(text, ss, ssKnown);
    text.Add(":");
    text.AddHex(Reg(context, REG_RSP), kDigits);
    text.Add("\n\n");
}

#elif defined(__aarch64__)

#include <cstring>

namespace {

// The kernel's record of the exception syndrome among the extra context
// records; bit 6 of a data abort's syndrome (WnR) tells a write.
constexpr uint32_t kEsrMagic = 0x45535201;
constexpr uint64_t kWriteNotRead = 1u << 6;

// The header that starts each extra context record; size covers the whole record, so adding it
// steps to the next record.
struct ContextRecord {
    uint32_t magic;
    uint32_t size;
};

// 32 names, x0 to x30 and then sp, printed as eight rows of four.
constexpr const char* kNames[] = { "x0", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9",
    "x10", "x11", "x12", "x13", "x14", "x15", "x16", "x17", "x18", "x19", "x20", "x21", "x22",
    "x23", "x24", "x25", "x26", "x27", "x28", "x29", "x30", "sp" };

} // namespace

uintptr_t CrashProgramCounter(const ucontext_t* context) { return context->uc_mcontext.pc; }

uintptr_t CrashStackPointer(const ucontext_t* context) { return context->uc_mcontext.sp; }

bool CrashIsWrite(const ucontext_t* context)
{
    const auto* area = reinterpret_cast<const unsigned char*>(context->uc_mcontext.__reserved);
    size_t room = sizeof context->uc_mcontext.__reserved;
    // Walks the records in the reserved area for as long as a full header still fits inside it.
    for (size_t offset = 0; offset + sizeof(ContextRecord) <= room;) {
        ContextRecord record;
        memcpy(&record, area + offset, sizeof record);
        // A zero tag ends the list, and a size smaller than the header would never advance the
        // walk, so both end the search with false.
        if (record.magic == 0 || record.size < sizeof record)
            return false;
        // The syndrome is read only if all eight of its bytes lie inside the area.
        if (record.magic == kEsrMagic && offset + sizeof record + sizeof(uint64_t) <= room) {
            uint64_t esr;
            memcpy(&esr, area + offset + sizeof record, sizeof esr);
            return (esr & kWriteNotRead) != 0;
        }
        offset += record.size;
    }
    return false;
}

void CrashAddRegisters(ReportText& text, const ucontext_t* context)
{
    uint64_t values[32];
    // values holds x0 to x30 and then sp, matching kNames, so row r takes its names and values
    // starting at index 4*r.
    for (int i = 0; i < 31; ++i)
        values[i] = context->uc_mcontext.regs[i];
    values[31] = context->uc_mcontext.sp;
    for (int row = 0; row < 8; ++row)
        text.AddRow(kNames + 4 * row, values + 4 * row, 4, kDigits);
    const char* names[] = { "pc", "pstate" };
    uint64_t last[] = { context->uc_mcontext.pc, context->uc_mcontext.pstate };
    text.Add("\n");
    text.AddRow(names, last, 2, kDigits);
    text.Add("\n");
}

#else

// On other processors the context is not read: both addresses are 0 and no fault counts as a
// write.
uintptr_t CrashProgramCounter(const ucontext_t*) { return 0; }

uintptr_t CrashStackPointer(const ucontext_t*) { return 0; }

bool CrashIsWrite(const ucontext_t*) { return false; }

void CrashAddRegisters(ReportText& text, const ucontext_t*)
{
    text.Add("(no register dump for this processor)\n\n");
}

#endif
