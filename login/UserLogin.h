#pragma once
// The user login: one login attempt, and the wiring of the login windows into the session.

namespace cacheapi {

// One login attempt; true when the user is logged in and the server knows company, branch,
// person and location.
bool user_anmeld();

// Lets the session reach the server list window (shown after failed connection attempts, its
// idle timer) and the login window's exit action. Called once at program start.
void installSessionHooks();

} // namespace cacheapi
