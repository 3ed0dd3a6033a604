// The school file's whole schema: every subsystem's area, handed to the core once.
#pragma once

// Hands the core the program's areas (Schema::setProgramAreas), the core's
// first, so that start-up, the reset console and the restore check work from
// the one list each subsystem keeps. Safe to call more than once.
void registerProgramSchema();
