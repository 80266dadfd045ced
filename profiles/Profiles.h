// Everything of the colour-profile database: profiles, families, the module-wide list and its
// lookups, and the plain exported queries.
#pragma once
#include "profiles/Family.h"
#include "profiles/Profile.h"
#include "profiles/ProfileDatabase.h"
#include "profiles/ProfileExports.h"
