/*
 * Finds the caption text for a playback position, remembering the cue found last so that the
 * search through the list is skipped while that cue still applies.
 */
#include "playback/play/caption_tracker.h"

#include <chrono>

namespace kivorel {

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

bool covers(const CaptionList &cue, microseconds at, microseconds slack = microseconds(0))
{
    return cue.start <= at && at < cue.end + slack;
}

} // namespace

void CaptionTracker::setCues(std::vector<CaptionList> cues)
{
    m_cues = std::move(cues);
    // The old index means nothing in the new list; m_text stays, so the next lookup can tell
    // whether the text really changed.
    m_current.reset();
}

void CaptionTracker::clear()
{
    m_cues.clear();
    m_current.reset();
    m_text.clear();
    m_lastUpdateMs = 0;
}

bool CaptionTracker::onPosition(qint64 positionMs)
{
    // After 1000 was processed, 1200 is dropped, while 1250 and 750 pass.
    if (qAbs(positionMs - m_lastUpdateMs) < kIntervalMs)
        return false;
    m_lastUpdateMs = positionMs;
    return updateCaptionForPosition(positionMs);
}

bool CaptionTracker::updateCaptionForPosition(qint64 positionMs)
{
    const microseconds at = milliseconds(positionMs);
    if (m_current && *m_current < m_cues.size()) {
        const CaptionList &cue = m_cues[*m_current];
        if (covers(cue, at)) {
            if (m_text == cue.text)
                return false;
            m_text = cue.text;
            return true;
        }
        // A cue ending at 5000 ms keeps its text through 5249, even when the next one has already
        // begun.
        if (covers(cue, at, milliseconds(kIntervalMs)))
            return false;
    }
    m_current.reset();
    // Where cues overlap, the first in the list wins.
    for (std::size_t i = 0; i < m_cues.size(); ++i)
        if (covers(m_cues[i], at)) {
            m_current = i;
            break;
        }
    const QString next = m_current ? m_cues[*m_current].text : QString();
    if (next == m_text)
        return false;
    m_text = next;
    return true;
}

} // namespace kivorel
