/*
 * Counts the render-state scopes now open and those that have closed, so that tests can read both
 * numbers.
 */
#include "ComponentRecreateRenderStateContext.h"

#include "EngineTesting.h"

namespace
{
int32 GActiveScopes = 0;
int32 GRecreations = 0;
} // namespace

FGlobalComponentRecreateRenderStateContext::FGlobalComponentRecreateRenderStateContext() { ++GActiveScopes; }

FGlobalComponentRecreateRenderStateContext::~FGlobalComponentRecreateRenderStateContext()
{
	--GActiveScopes;
	++GRecreations;
}

int32 EngineTesting::GetActiveRenderStateScopes() { return GActiveScopes; }
int32 EngineTesting::GetRenderStateRecreateCount() { return GRecreations; }
// Clears only the closed-scope count; scopes still open stay counted.
void EngineTesting::ResetRenderStateRecreateCount() { GRecreations = 0; }
