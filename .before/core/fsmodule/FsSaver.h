// Module 0's screen saver: green streams falling down a black screen, and
// after every thousand steps the trap screen of a stopped system for a
// while. It writes to the console itself while the desktop is hidden.
//
// The event loop spaces the steps; a step never sleeps, and it writes only
// the cells that changed since the step before.
#pragma once

#include "vantor/Console.h"

#include <chrono>
#include <cstdint>
#include <vector>

class FsSaver {
public:
    using Clock = std::chrono::steady_clock;
    // A generator of 0..32767.
    using Random = int (*)();

    static constexpr int kTrapStep = 1000;
    static constexpr Clock::duration kTrapTime = std::chrono::seconds(15);

    explicit FsSaver(Random random);

    // Takes the screen's size, hides the cursor and places the streams.
    void Load();
    // One frame, at `now`. While the trap screen stands, nothing happens.
    void Step(Clock::time_point now);
    // Releases the planes; the gap between the blank columns stays for the
    // next run.
    void Unload();

    int Gap() const { return m_gap; }

private:
    // A cell index into the planes.
    using Index = int64_t;

    Index Cells() const { return Index { m_width } * m_height; }
    // n x rand() / 32767: 0 to n inclusive.
    Index Pick(Index n) const;
    void Layout(int width, int height);
    Index StartPosition() const;
    void FollowScreenSize();
    void CountStep();
    void MoveStreams();
    void DrawStream(Index position);
    void SetAttr(Index position, uint8_t attr);
    void BlankGaps();
    void DrawTrap();
    void Show();
    void ShowRow(int y, bool known);

    Random m_random;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_chars;
    std::vector<uint8_t> m_attrs;
    std::vector<Index> m_streams;
    std::vector<Cell> m_frame;
    // What the terminal shows; empty when unknown.
    std::vector<Cell> m_shown;
    int m_steps = 0;
    int m_gapSteps = 0;
    int m_gap = 4;
    bool m_trapShown = false;
    Clock::time_point m_trapEnd;
};

// The saver's entry points in module 0's record; 0.
int FsSaverLoad();
int FsSaverStep();
int FsSaverUnload();
