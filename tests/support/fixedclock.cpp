/*
 * FixedClock swaps itself in as the current clock and restores the saved one when destroyed;
 * ServerClockFollows points the embedded server's time source at a FixedClock.
 */
#include "fixedclock.h"

#include "db/embedded/serverclock.h"

FixedClock::FixedClock(const QDateTime& now)
    : m_now(now)
    , m_previous(&currentClock())
{
    setClock(this);
}

FixedClock::~FixedClock()
{
    setClock(m_previous);
}

ServerClockFollows::ServerClockFollows(const FixedClock& clock)
{
    ServerClock::setSource([&clock] { return clock.now(); });
}

ServerClockFollows::~ServerClockFollows()
{
    ServerClock::setSource({});
}
