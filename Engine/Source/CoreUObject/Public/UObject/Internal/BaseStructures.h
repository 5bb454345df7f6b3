#pragma once
// Core's value types as reflected structures, at the engine's paths
// ("/Script/CoreUObject.Vector" ...), so that they can be properties.
// Included through "UObject/Object.h" only.

#include "UObject/Internal/Builder.h"

#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/IntRect.h"
#include "Math/Margin.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#define NORVA_DECLARE_BASE_STRUCTURE(TStruct) \
	template <> \
	struct TBaseStructure<TStruct> \
	{ \
		using ThisClass = TStruct; \
		static UScriptStruct* Get(); \
		static void Register(::NorvaUObject::TStructBuilder<TStruct>& Builder); \
	};

NORVA_DECLARE_BASE_STRUCTURE(FVector)
NORVA_DECLARE_BASE_STRUCTURE(FVector2D)
NORVA_DECLARE_BASE_STRUCTURE(FRotator)
NORVA_DECLARE_BASE_STRUCTURE(FColor)
NORVA_DECLARE_BASE_STRUCTURE(FLinearColor)
NORVA_DECLARE_BASE_STRUCTURE(FIntPoint)
NORVA_DECLARE_BASE_STRUCTURE(FIntRect)
NORVA_DECLARE_BASE_STRUCTURE(FBox2D)
NORVA_DECLARE_BASE_STRUCTURE(FMargin)
