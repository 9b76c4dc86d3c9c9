#pragma once
// The two readings of a line of bytes, UTF-8 and CP932: whether each is valid and how little each
// looks like Japanese text, for a reader that must tell which set a line was written in.
#include <QByteArrayView>

namespace tovrin::platform {

// What a reading holds that Japanese text seldom does, added up: second-level kanji, half-width
// katakana and the signs of sets and logic weigh light; Greek, Cyrillic and accented Latin more;
// letters CP932 lacks, the scripts no Japanese list holds (foreignOnlyInUtf8) and the shapes of a
// letter cut in two most: in the UTF-8 reading an ideograph or a sign (arrows, box drawing,
// enclosed letters) followed directly by a byte of 0x40-0x7E that the CP932 reading takes as a
// letter's second byte ("罐詰" as "㣋l"); in the CP932 reading a half-width katakana against a Latin
// letter ("Düse" as "Dﾃｼse") or alone between two double-byte letters ("冷媒" as "蜀ｷ蟐").
struct LineReadings {
    bool utf8 = false;  // valid UTF-8
    bool cp932 = false; // valid CP932: every double-byte code mapped, none of 0x80, 0xA0, 0xFD-0xFF
    int utf8Weight = 0; // of a valid reading only
    int cp932Weight = 0;
};
// Both readings of the line; weighed only when the line is valid UTF-8 (the CP932 reading then
// only when it is valid CP932 as well).
LineReadings weighReadings(QByteArrayView line);

// Whether a line of valid UTF-8 reads, as UTF-8, as a letter no Japanese list holds while it is
// valid CP932 and its CP932 reading holds none: Hebrew, Arabic, Syriac, Armenian, Thaana, N'Ko,
// IPA, a combining mark after no letter, a control code, CJK Extension A.
bool foreignOnlyInUtf8(QByteArrayView line);

} // namespace tovrin::platform
