#pragma once

// What a Velmora started for clients takes from its environment. The session
// bus starts Velmora with the bus's activation environment, which any program
// of the session can add to: a variable set there reaches a Velmora nobody
// started by hand. Such a Velmora takes a display platform a desktop uses and
// nothing that loads code from elsewhere; a Velmora its user started keeps
// the environment its user gave it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Whether a Velmora started for clients takes the variable name with value.
bool busStartTakes(std::string_view name, std::string_view value);

// The names of the variables in environment (entries "NAME=value", ended by
// a null pointer, as environ holds them) that a Velmora started for clients
// does not take: each name once, in the order it first comes. A name given
// twice is refused when either of its values is.
std::vector<std::string> refusedAtBusStart(const char *const *environment);

// Removes from this process's environment every variable refusedAtBusStart
// names, with one line on errors for each, naming the variable and not its
// value. Call it first thing, before the application object exists (which
// reads the display platform and loads plug-ins) and before the page engine
// starts its helper process (which inherits the environment).
void leaveOutWhatBusStartRefuses(std::FILE *errors);
