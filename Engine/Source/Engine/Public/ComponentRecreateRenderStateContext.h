#pragma once
// A scope that takes the render state of every component down and builds it
// again when it ends, so that rendering settings changed inside it reach
// every component. There are no components here: the scope only counts how
// often it ran.

#include "CoreMinimal.h"

class FGlobalComponentRecreateRenderStateContext
{
public:
	FGlobalComponentRecreateRenderStateContext();
	~FGlobalComponentRecreateRenderStateContext();
	FGlobalComponentRecreateRenderStateContext(const FGlobalComponentRecreateRenderStateContext&) = delete;
	FGlobalComponentRecreateRenderStateContext& operator=(const FGlobalComponentRecreateRenderStateContext&) = delete;
};
