#pragma once
// The engine layer's common include, as the engine's CoreMinimal.

#include "CoreTypes.h"
#include "Containers/Aliases.h"
#include "Containers/EnumAsByte.h"
#include "Misc/AssertionMacros.h"
#include "UObject/NameTypes.h"
#include "Delegates/Delegate.h"
#include "Logging/LogMacros.h"
#include "Math/UnrealMath.h"
#include "Internationalization/Text.h"
#include "Templates/UnrealTemplate.h"
