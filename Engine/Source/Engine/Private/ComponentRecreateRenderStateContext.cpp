#include "ComponentRecreateRenderStateContext.h"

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

int32 FGlobalComponentRecreateRenderStateContext::GetActiveCountForTest() { return GActiveScopes; }
int32 FGlobalComponentRecreateRenderStateContext::GetRecreateCountForTest() { return GRecreations; }
void FGlobalComponentRecreateRenderStateContext::ResetCountsForTest() { GRecreations = 0; }
