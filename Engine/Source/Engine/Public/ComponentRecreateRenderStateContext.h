#pragma once
// A scope that takes the render state of every component down and builds it
// again when it ends, so that rendering settings changed inside it reach
// every component. There are no components here: the scope counts how often
// it ran, for tests.

#include "CoreMinimal.h"

class FGlobalComponentRecreateRenderStateContext
{
public:
	FGlobalComponentRecreateRenderStateContext();
	~FGlobalComponentRecreateRenderStateContext();
	FGlobalComponentRecreateRenderStateContext(const FGlobalComponentRecreateRenderStateContext&) = delete;
	FGlobalComponentRecreateRenderStateContext& operator=(const FGlobalComponentRecreateRenderStateContext&) = delete;

	/** Scopes open now. */
	static int32 GetActiveCountForTest();
	/** Scopes that ended (render state recreated) since the last reset. */
	static int32 GetRecreateCountForTest();
	static void ResetCountsForTest();
};
