// Fuzzes the key decoder with any bytes, split into reads at any times.
//
// Checks beyond "no crash": every event is well formed, and an unknown
// control sequence built from the input yields no event at all (its bytes
// never come out as typed text) and leaves the decoder in step.
#include "platform/KeyDecoder.h"

#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckEvent(const KeyEvent& event)
{
    char32_t ch = event.ch;
    Check(ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF));
    uint32_t charByte = event.CharByte();
    if (event.value & KeyEvent::kPasted)
        Check(ch >= 0x80 || ch < 0x20 || ch == 0x7F ? charByte == 0xFF : charByte == ch);
    else
        Check(ch >= 0x80 ? charByte == 0xFF : charByte == ch);
    // Bits 10-15 are unused; only modifier keys report releases.
    Check((event.value & 0xFC00) == 0);
    Check(event.IsDown() || (event.Code() >= Key::Shift && event.Code() <= Key::RightAlt));
}

size_t DrainChecked(KeyDecoder& decoder)
{
    size_t count = 0;
    KeyEvent event;
    while (decoder.Next(&event)) {
        CheckEvent(event);
        ++count;
    }
    return count;
}

// Any stream in reads of random sizes at random times.
void FuzzStream(FuzzedDataProvider& data, TermFamily family)
{
    KeyDecoder decoder(family);
    uint64_t now = 0;
    while (data.remaining_bytes() > 0) {
        std::string chunk = data.ConsumeBytesAsString(data.ConsumeIntegralInRange<size_t>(1, 64));
        now += data.ConsumeIntegralInRange<uint64_t>(0, 3000);
        decoder.Tick(now);
        decoder.Feed(chunk, now);
        Check(decoder.WaitMs(now) <= KeyDecoder::kPasteIdleMs);
        DrainChecked(decoder);
    }
    decoder.Tick(now + KeyDecoder::kPasteIdleMs);
    DrainChecked(decoder);
    Check(decoder.WaitMs(now + KeyDecoder::kPasteIdleMs) == -1);
}

// ESC [ with parameter and intermediate bytes from the input and a final
// byte that no key uses.
void FuzzUnknownSequence(FuzzedDataProvider& data)
{
    static constexpr char kUnknownFinals[] = "IJKLNTUVWXY]_`efghijklmnopqrstvwxyz{|}";
    std::string sequence = "\x1b[";
    size_t length = data.ConsumeIntegralInRange<size_t>(0, 300);
    for (size_t i = 0; i < length; ++i) {
        auto byte = static_cast<char>(data.ConsumeIntegralInRange<int>(0x20, 0x3F));
        // '$' ends rxvt's Shift-modified keys.
        sequence += byte == '$' ? '#' : byte;
    }
    sequence += kUnknownFinals[data.ConsumeIntegralInRange<size_t>(0, sizeof kUnknownFinals - 2)];
    KeyDecoder decoder;
    uint64_t now = 0;
    for (size_t pos = 0; pos < sequence.size();) {
        size_t n = data.ConsumeIntegralInRange<size_t>(1, 40);
        decoder.Feed(std::string_view(sequence).substr(pos, n), now++);
        pos += n;
    }
    Check(DrainChecked(decoder) == 0);
    decoder.Feed("x", now);
    KeyEvent event;
    Check(decoder.Next(&event) && event.ch == U'x' && !decoder.HasEvents());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: FuzzUnknownSequence(data); break;
    case 1: FuzzStream(data, TermFamily::Rxvt); break;
    case 2: FuzzStream(data, TermFamily::Linux); break;
    default: FuzzStream(data, TermFamily::Xterm); break;
    }
    return 0;
}
