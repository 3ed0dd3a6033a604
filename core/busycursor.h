// The busy cursor over work that can take longer than a moment.
#pragma once

// Shows the wait cursor from construction until release() or destruction,
// whichever comes first; release() ends it where the long work ends and
// more of the function follows. A prompt asked meanwhile shows the arrow
// while it is up (Prompts sees to that), so nobody answers a question under
// the busy cursor. Cursors nest: an inner one restores only its own.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void release();

private:
    bool m_active = true;
};
