// The busy cursor over work that can take longer than a moment.
#pragma once

// Shows the wait cursor from construction until release() or destruction,
// whichever comes first. Release it before a message box shows, so the
// operator does not answer a question under a busy cursor. Cursors nest:
// an inner one restores only its own.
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
