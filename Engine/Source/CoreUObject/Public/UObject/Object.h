#pragma once
// The object system in one include: objects, pointers, reflection,
// properties, NewObject / FindObject / LoadObject, the collector, soft
// references, the asset store, dynamic delegates and the registration
// macros. The other headers of this folder include this one.

#include "UObject/ObjectMacros.h"
#include "UObject/Internal/ObjectBase.h"
#include "UObject/Internal/Reflection.h"
#include "UObject/Internal/Properties.h"
#include "UObject/Internal/Globals.h"
#include "UObject/Internal/SoftObject.h"
#include "UObject/Internal/ScriptDelegates.h"
#include "UObject/Internal/Builder.h"
#include "UObject/Internal/BaseStructures.h"
