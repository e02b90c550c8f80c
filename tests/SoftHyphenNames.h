#pragma once

// The chapter catalogue's names whose hyphen is stored as a soft hyphen
// (byte 0xAD), with their chapters: Windows-1252 bytes exactly as the index
// rows hold them, trailing blanks and all.

#include <QByteArray>

#include <array>
#include <utility>

inline const std::array<std::pair<int, QByteArray>, 6> &softHyphenNames()
{
    static const std::array<std::pair<int, QByteArray>, 6> Names{{
        {20, QByteArray("T\xE2\xADH\xE2")},
        {30, QByteArray("Ar\xADR\xFBm ")},
        {32, QByteArray("As\xADSajdah ")},
        {33,
         QByteArray("Al\xAD"
                    "Ahz\xE2"
                    "b")},
        {35, QByteArray("F\xE2tir or Al\xADMal\xE2'ikah")},
        {36, QByteArray("Y\xE2\xADS\xEEn")},
    }};
    return Names;
}
