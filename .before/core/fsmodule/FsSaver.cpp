#include "fsmodule/FsSaver.h"

#include "platform/Text.h"
#include "ui/ConsolePort.h"
#include "vantor/Util.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr int kRandMax = 32767;
// The characters of the streams; the terminating NUL is drawn too, as a blank.
constexpr char kStreamChars[] = "   01236g''7X89#$@";
constexpr int kStreamCharCount = sizeof kStreamChars - 1;

constexpr uint8_t kGreen = 0x02;
constexpr uint8_t kBrightGreen = 0x0A;
constexpr uint8_t kGrey = 0x07;
constexpr uint8_t kWhite = 0x0F;

constexpr int kGapSteps = 100;
constexpr int kFirstGap = 4;
constexpr int kLastGap = 20;

// Rows of the trap screen; the rows between them stay blank.
struct TrapLine {
    int row;
    std::string_view text;
};
constexpr std::array<TrapLine, 17> kTrap = { {
    { 0, "Exception in module:  OS2KRNL" },
    { 1, "Trap 000d       ERRCD=fffc  ERACC=****  ERLIM=********" },
    { 2, "EAX=01400d90  EBX=0d892a6c  ECX=00001010  EDX=ffffffff" },
    { 3, "ESI=10b4b6bb  EDI=0000bfff  EBP=000688bc  FLG=00213297" },
    { 4, "CS:EIP=0d78:000019ad  CSACC=009b  CSLIM=0000210f" },
    { 5, "SS:ESP=0030:00004e5e  SSACC=1097  SSLIM=00003fff" },
    { 6, "DS=0d90  DSACC=0093  DSLIM=00000c2f  CR0=8001001b" },
    { 7, "ES=0d5d  ESACC=005f                  CR2=00021cb4" },
    { 8, "FS=0e5b  FSACC=1f0b" },
    { 9, "GS=0d60  GSACC=004d" },
    { 11, "The system detected an internal processing error at" },
    { 12, "location  ##0168:fff1f3cc - 000e:c33c." },
    { 13, "60000, 9084" },
    { 15, "07860665" },
    { 16, "Internal revision 14.039f_UNI" },
    { 18, "The system is stopped. Record all of the above information" },
    { 19, "and contact your service representative." },
} };

} // namespace

FsSaver::FsSaver(Random random)
    : m_random(random)
{ }

void FsSaver::Load()
{
    int16_t width = 0;
    int16_t height = 0;
    if (Console().GetSize(&width, &height) != 0)
        width = height = 0;
    Layout(width, height);
    m_steps = 0;
    m_gapSteps = 0;
    m_trapShown = false;
    Console().SetCursorSize(0);
}

void FsSaver::Step(Clock::time_point now)
{
    if (m_trapShown) {
        if (now < m_trapEnd)
            return;
        m_trapShown = false;
        m_steps = 0;
    }
    FollowScreenSize();
    CountStep();
    std::fill(m_attrs.begin(), m_attrs.end(), kGreen);
    MoveStreams();
    for (Index position : m_streams)
        DrawStream(position);
    BlankGaps();
    if (m_steps == kTrapStep) {
        DrawTrap();
        m_trapShown = true;
        m_trapEnd = now + kTrapTime;
    }
    Show();
}

void FsSaver::Unload()
{
    m_chars = {};
    m_attrs = {};
    m_streams = {};
    m_frame = {};
    m_shown = {};
    m_width = m_height = 0;
}

FsSaver::Index FsSaver::Pick(Index n) const { return n * m_random() / kRandMax; }

// Blank planes and a stream for every third column.
void FsSaver::Layout(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_chars.assign(Cells(), ' ');
    m_attrs.assign(Cells(), kGreen);
    m_frame.assign(Cells(), Cell {});
    m_shown.clear();
    m_streams.assign(m_width / 3, 0);
    for (Index& position : m_streams)
        position = StartPosition();
}

// Somewhere from the third row down to the tenth row from the bottom.
FsSaver::Index FsSaver::StartPosition() const
{
    return Pick(std::max<Index>(Index { m_width } * (m_height - 10), 0)) + 2 * m_width;
}

// A terminal resized while the saver runs gets a fresh picture of its size.
void FsSaver::FollowScreenSize()
{
    int16_t width = 0;
    int16_t height = 0;
    if (Console().GetSize(&width, &height) == 0 && (width != m_width || height != m_height))
        Layout(width, height);
}

// The blank columns widen by one every hundred and first step, from 4 to 20
// and round again.
void FsSaver::CountStep()
{
    ++m_steps;
    if (m_gapSteps++ < kGapSteps)
        return;
    m_gapSteps = 0;
    m_gap = m_gap == kLastGap ? kFirstGap : m_gap + 1;
}

void FsSaver::MoveStreams()
{
    for (Index& position : m_streams) {
        if (position + 2 * m_width >= Cells())
            position = StartPosition();
        position += m_width;
    }
}

// The head in white between a grey and two bright green cells; the column
// above it falls by one row and a new character enters at the top.
void FsSaver::DrawStream(Index position)
{
    if (position >= Cells())
        return;
    SetAttr(position - 2 * m_width, kBrightGreen);
    SetAttr(position - m_width, kGrey);
    SetAttr(position, kWhite);
    SetAttr(position + m_width, kBrightGreen);
    for (Index cell = position; cell >= m_width; cell -= m_width)
        m_chars[cell] = m_chars[cell - m_width];
    m_chars[position % m_width] = kStreamChars[Pick(kStreamCharCount)];
    m_chars[position] = kStreamChars[Pick(kStreamCharCount)];
}

void FsSaver::SetAttr(Index position, uint8_t attr)
{
    if (position >= 0 && position < Cells())
        m_attrs[position] = attr;
}

// Pairs of blank columns, every `gap` columns from column `gap` on.
void FsSaver::BlankGaps()
{
    for (Index row = 0; row < Cells(); row += m_width) {
        for (int x = m_gap; x + 1 < m_width; x += m_gap)
            m_chars[row + x] = m_chars[row + x + 1] = ' ';
    }
}

void FsSaver::DrawTrap()
{
    std::fill(m_attrs.begin(), m_attrs.end(), kGrey);
    std::fill(m_chars.begin(), m_chars.end(), ' ');
    for (const TrapLine& line : kTrap) {
        if (line.row >= m_height)
            break;
        size_t length = std::min<size_t>(line.text.size(), m_width);
        std::copy_n(line.text.begin(), length, m_chars.begin() + Index { line.row } * m_width);
    }
}

void FsSaver::Show()
{
    for (Index i = 0; i < Cells(); ++i)
        m_frame[i] = Cell { Text::Cp437(m_chars[i]), m_attrs[i], 0, 0 };
    bool known = m_shown.size() == m_frame.size();
    for (int y = 0; y < m_height; ++y)
        ShowRow(y, known);
    // The next frame overwrites every cell of the buffer it gets back.
    std::swap(m_shown, m_frame);
    if (!known)
        m_frame.resize(m_shown.size());
    Console().Flush();
}

// Writes the runs of cells that differ from what the terminal shows (all of
// them when that is not known).
void FsSaver::ShowRow(int y, bool known)
{
    const Cell* frame = m_frame.data() + Index { y } * m_width;
    const Cell* shown = known ? m_shown.data() + Index { y } * m_width : nullptr;
    auto same = [&](int x) { return shown != nullptr && frame[x] == shown[x]; };
    int x = 0;
    while (x < m_width) {
        int start = x;
        while (start < m_width && same(start))
            ++start;
        x = start;
        while (x < m_width && !same(x))
            ++x;
        if (x > start)
            Console().Write(start, y, frame + start, x - start);
    }
}

namespace {

FsSaver& TheSaver()
{
    static FsSaver saver(VRand);
    return saver;
}

} // namespace

int FsSaverLoad()
{
    TheSaver().Load();
    return 0;
}

int FsSaverStep()
{
    TheSaver().Step(FsSaver::Clock::now());
    return 0;
}

int FsSaverUnload()
{
    TheSaver().Unload();
    return 0;
}
