#pragma once
// Every maths type of the engine layer.

#include "Math/NumericLimits.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector2D.h"
#include "Math/IntPoint.h"
#include "Math/IntRect.h"
#include "Math/Vector.h"
#include "Math/Rotator.h"
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/Color.h"
#include "Math/Margin.h"
#include "Math/Vector4.h"
#include "Math/RandomStream.h"
