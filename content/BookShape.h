#pragma once

// The shape of the book the content holds: its chapters are numbered 1 to
// LastChapter (0 is the home row, the book as a whole), and no chapter has
// more than LastVerse verses. The content tests check both against the data.

constexpr int LastChapter = 114;
constexpr int LastVerse = 286;
