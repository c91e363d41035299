#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>
#include <vector>

namespace kivorel {

// One caption cue: from start (inclusive) to end (exclusive), the text without
// markup, lines joined by "\n".
struct CaptionList {
    std::chrono::microseconds start{0};
    std::chrono::microseconds end{0};
    QString text;

    friend bool operator==(const CaptionList &, const CaptionList &) = default;
};

// The cues of a WebVTT text in file order. Lines before the first timing line,
// cue identifiers and NOTE blocks (anything after a blank line up to the next
// timing line) give no text. One malformed timestamp gives no cues at all.
std::vector<CaptionList> parseWebVTT(QStringView text);

// "hh:mm:ss.ttt" or "mm:ss.ttt", cue settings after a blank dropped; a fraction is
// read as its first three digits, padded on the right ("5" is 500 ms). None when
// a part is not a whole number or there is no ":".
std::optional<std::chrono::microseconds> parseVTTTimestamp(QStringView text);

// The text with every "<...>" tag removed.
QString removeHtmlTags(const QString &text);

// What the caption view shows of a cue's text: every "WEBVTT" removed.
QString captionDisplayText(const QString &text);

} // namespace kivorel

#include <QColor>

namespace kivorel {

// How the caption view draws its text, from the caption preferences: the size as a
// decimal number (28.96 when absent or not a number), the colour ("#FFFF00" when
// absent) and the box behind the text: black for "#000", 0xFF010102 at half opacity
// for "rgba(0,0,0,0.5)", none (transparent) for "none" and anything else.
struct CaptionStyle {
    double fontSize = 28.96;
    QColor color;
    QColor background;
};
CaptionStyle captionStyleOf(const std::optional<QString> &size, const std::optional<QString> &color,
                            const std::optional<QString> &background);

} // namespace kivorel
