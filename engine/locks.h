#pragma once
// The engine's locks: a ticket lock that serves render cycles and list
// installs in arrival order, a re-entrant engine lock for short edits, a
// render gate that edits enter but the render cycle only tries, and the
// lookup flag that serialises the track gains' region lookups.

#include <cstdint>

// Ticket lock.  Take draws a ticket; Wait blocks until it is served.
void EngineTicketTake(int32_t* ticket);
void EngineTicketWait(int32_t ticket);
void EngineTicketRelease();

// Re-entrant for the holding thread.
void EngineLock();
void EngineUnlock();

// Waits up to two seconds for the gate.  Never takes a gate that someone
// else holds: answers false when the wait ran out, and the edit then fails.
bool RenderGateEnter();
bool RenderGateEnter(int32_t timeoutMs);
// No waiting; answers whether the caller now holds the gate.
bool RenderGateTry();
void RenderGateLeave();

void LookupFlagTake();
void LookupFlagClear();
