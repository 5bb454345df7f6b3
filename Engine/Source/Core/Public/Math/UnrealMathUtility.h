/*
 * Collects scalar helpers as static functions of FMath, which holds no data of its own. Most wrap
 * the standard library in float and double overloads, so a call keeps the precision of its
 * argument; some add a guard for input such as a zero divisor. The vector, rotator and transform
 * types build on these, so a change to a rounding or clamping rule reaches them as well. The
 * random functions are the exception to statelessness, since they share one stream.
 */
#pragma once
// Scalar maths with the engine's names and rounding rules: RoundToInt rounds
// halves up (floor(x + 0.5)), so -2.5 becomes -2, not -3.

#include "CoreTypes.h"

#include <cmath>
#include <type_traits>

#define UE_PI (3.1415926535897932f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_TWO_PI (6.28318530717958647692f)
#define UE_HALF_PI (1.57079632679489661923f)
#define UE_INV_PI (0.31830988618f)
// An absolute tolerance, not a relative one: near 1 neighbouring floats are already about 1e-7
// apart, so there it only accepts equal floats.
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DELTA (0.00001f)

// Older spellings; a constant rather than a macro so that "PI" inside other
// libraries' headers keeps its meaning there.
inline constexpr float PI = UE_PI;
inline constexpr float SMALL_NUMBER = UE_SMALL_NUMBER;
inline constexpr float KINDA_SMALL_NUMBER = UE_KINDA_SMALL_NUMBER;
inline constexpr float BIG_NUMBER = UE_BIG_NUMBER;

// A forward declaration is enough, as the range helpers take it by reference; the full type is
// included after FMath.
struct FVector2D;

struct FMath
{
	// Both arguments must have the same type, or T must be named, as in Min<int64>(A, B). On a tie
	// A is returned.
	template <class T> static constexpr T Min(const T A, const T B) { return B < A ? B : A; }
	template <class T> static constexpr T Max(const T A, const T B) { return A < B ? B : A; }
	template <class T> static constexpr T Min3(const T A, const T B, const T C) { return Min(Min(A, B), C); }
	template <class T> static constexpr T Max3(const T A, const T B, const T C) { return Max(Max(A, B), C); }
	template <class T> static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// The lower bound is tested first. A NaN fails both tests and comes out as MaxValue.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <class T> static constexpr T Abs(const T A) { return A < T(0) ? -A : A; }
	/** -1, 0 or 1. */
	template <class T> static constexpr T Sign(const T A) { return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0)); }
	template <class T> static constexpr T Square(const T A) { return A * A; }
	template <class T, class U> static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		// Alpha is not clamped, so 2 overshoots to twice the distance. Integer types lose the
		// fraction at the end: from 0 to 10 at 0.25 gives 2.
		return T(A + Alpha * (B - A));
	}
	// A power of two has a single bit set, which subtracting 1 clears: 8 & 7 is 0, but 6 & 5 is 4.
	// The first test keeps zero out.
	template <class T> static constexpr bool IsPowerOfTwo(T Value) { return Value > 0 && (Value & (Value - 1)) == 0; }

	static bool IsNearlyEqual(float A, float B, float Tolerance = UE_SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyEqual(double A, double B, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyZero(float Value, float Tolerance = UE_SMALL_NUMBER) { return Abs(Value) <= Tolerance; }
	static bool IsNearlyZero(double Value, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(Value) <= Tolerance; }

	// Drops the fraction toward zero, so -2.7 gives -2. As in the other ToInt functions, the value
	// must fit an int32, since C++ leaves the cast undefined otherwise.
	static int32 TruncToInt(float F) { return int32(F); }
	static int32 TruncToInt(double F) { return int32(F); }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static double TruncToDouble(double F) { return std::trunc(F); }
	// Goes down even for negatives: -2.3 gives -3, where truncation gives -2.
	static int32 FloorToInt(float F) { return int32(std::floor(F)); }
	static int32 FloorToInt(double F) { return int32(std::floor(F)); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static int32 CeilToInt(float F) { return int32(std::ceil(F)); }
	static int32 CeilToInt(double F) { return int32(std::ceil(F)); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	static double CeilToDouble(double F) { return std::ceil(F); }
	static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static int32 RoundToInt(double F) { return FloorToInt(F + 0.5); }
	static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }
	// Halves move away from zero, so -2.5 gives -3, unlike RoundToFloat.
	static float RoundHalfFromZero(float F) { return std::round(F); }
	static double RoundHalfFromZero(double F) { return std::round(F); }
	// Measured from the floor, so it is not negative for negative input: -0.25 gives 0.75.
	static float Frac(float F) { return F - FloorToFloat(F); }
	static double Frac(double F) { return F - FloorToDouble(F); }
	// A zero divisor returns 0 where std::fmod would give NaN. The sign follows X, which is why
	// FRotator::ClampAxis has to lift negative results.
	static float Fmod(float X, float Y) { return Y == 0.f ? 0.f : std::fmod(X, Y); }
	static double Fmod(double X, double Y) { return Y == 0.0 ? 0.0 : std::fmod(X, Y); }

	static float Sqrt(float V) { return std::sqrt(V); }
	static double Sqrt(double V) { return std::sqrt(V); }
	// V must be above zero; there is no guard.
	static float InvSqrt(float V) { return 1.f / std::sqrt(V); }
	static double InvSqrt(double V) { return 1.0 / std::sqrt(V); }
	static float Pow(float A, float B) { return std::pow(A, B); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static float Loge(float V) { return std::log(V); }
	static double Loge(double V) { return std::log(V); }
	// Change of base: LogX(2, 8) is log 8 / log 2 = 3. Base must not be 1, whose logarithm is
	// zero.
	static float LogX(float Base, float V) { return std::log(V) / std::log(Base); }
	static double LogX(double Base, double V) { return std::log(V) / std::log(Base); }
	static float Log2(float V) { return std::log2(V); }
	static double Log2(double V) { return std::log2(V); }
	static float Exp(float V) { return std::exp(V); }
	static double Exp(double V) { return std::exp(V); }
	static float Sin(float V) { return std::sin(V); }
	static double Sin(double V) { return std::sin(V); }
	static float Cos(float V) { return std::cos(V); }
	static double Cos(double V) { return std::cos(V); }
	static float Tan(float V) { return std::tan(V); }
	static double Tan(double V) { return std::tan(V); }
	// Rounding can push a computed sine just past 1, and std::asin would then return NaN; the
	// clamp makes it a quarter turn instead.
	static float Asin(float V) { return std::asin(Clamp(V, -1.f, 1.f)); }
	static double Asin(double V) { return std::asin(Clamp(V, -1.0, 1.0)); }
	static float Acos(float V) { return std::acos(Clamp(V, -1.f, 1.f)); }
	static double Acos(double V) { return std::acos(Clamp(V, -1.0, 1.0)); }
	static float Atan(float V) { return std::atan(V); }
	static double Atan(double V) { return std::atan(V); }
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }

	template <class T> static constexpr T DegreesToRadians(const T& Deg)
	{
		using R = std::conditional_t<std::is_floating_point_v<T>, T, double>;
		// Integer types are computed in double and cut only at the end, so an int 180 gives 3.
		return T(R(Deg) * (R(UE_DOUBLE_PI) / R(180)));
	}
	template <class T> static constexpr T RadiansToDegrees(const T& Rad)
	{
		using R = std::conditional_t<std::is_floating_point_v<T>, T, double>;
		return T(R(Rad) * (R(180) / R(UE_DOUBLE_PI)));
	}

	static bool IsFinite(float V) { return std::isfinite(V); }
	static bool IsFinite(double V) { return std::isfinite(V); }
	static bool IsNaN(float V) { return std::isnan(V); }
	static bool IsNaN(double V) { return std::isnan(V); }

	/** Location snapped to the nearest multiple of Grid; Grid 0 leaves it alone. */
	static float GridSnap(float Location, float Grid)
	{
		// Adding half a cell before the floor picks the nearest line: 18 on a grid of 5 is 20.5 /
		// 5 = 4.1, so 20, while 17 gives 3.9 and so 15.
		return Grid == 0.f ? Location : FloorToFloat((Location + 0.5f * Grid) / Grid) * Grid;
	}
	static double GridSnap(double Location, double Grid)
	{
		return Grid == 0.0 ? Location : FloorToDouble((Location + 0.5 * Grid) / Grid) * Grid;
	}

	/** Moves Current toward Target by a share of the distance; speed 0 or less jumps to Target. */
	template <class T> static T FInterpTo(T Current, T Target, T DeltaTime, T InterpSpeed)
	{
		if (InterpSpeed <= T(0))
		{
			return Target;
		}
		const T Dist = Target - Current;
		// Ends the approach once the gap is below about 0.0001; moving by shares alone would keep
		// leaving a remainder.
		if (Dist * Dist < T(UE_SMALL_NUMBER))
		{
			return Target;
		}
		// From 0 to 10 with a step of 0.1 and speed 5 the share is 0.5, giving 5, then 7.5.
		// Capping the share at 1 stops a long frame from overshooting.
		return Current + Dist * Clamp(DeltaTime * InterpSpeed, T(0), T(1));
	}
	// Lets calls with mixed argument types compile, since the template cannot deduce one T from
	// them.
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		// The explicit <float> selects the template; without it this overload would call itself
		// endlessly.
		return FInterpTo<float>(Current, Target, DeltaTime, InterpSpeed);
	}
	/** Moves Current toward Target at a constant rate of InterpSpeed units per second. */
	template <class T> static T FInterpConstantTo(T Current, T Target, T DeltaTime, T InterpSpeed)
	{
		const T Dist = Target - Current;
		if (Dist * Dist < T(UE_SMALL_NUMBER))
		{
			return Target;
		}
		const T Step = InterpSpeed * DeltaTime;
		// Limiting the distance to one step lands exactly on Target: with a step of 2, 0 moves to
		// 2, but 9 reaches 10. Speed 0 stays put here, whereas FInterpTo jumps.
		return Current + Clamp(Dist, -Step, Step);
	}

	/** Where Value lies in [Range.X, Range.Y], as 0..1 (not clamped). */
	static double GetRangePct(const FVector2D& Range, double Value);
	static double GetRangeValue(const FVector2D& Range, double Pct);
	static double GetMappedRangeValueClamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
	static double GetMappedRangeValueUnclamped(const FVector2D& InputRange, const FVector2D& OutputRange, double Value);
	static float GetRangePct(float MinValue, float MaxValue, float Value)
	{
		const float Divisor = MaxValue - MinValue;
		// An empty range cannot be divided by, so it acts as a switch at MaxValue. A reversed
		// range works: 2.5 between 10 and 0 gives -7.5 / -10 = 0.75.
		return IsNearlyZero(Divisor) ? (Value >= MaxValue ? 1.f : 0.f) : (Value - MinValue) / Divisor;
	}

	// Random numbers of the process (one stream, game thread): RandInit seeds it, so a test repeats a draw.
	static void RandInit(int32 Seed);
	/** Uniform in [0, 32767]. */
	static int32 Rand();
	/** Uniform in [0, 1). */
	static float FRand();
	/** Uniform in [Min, Max], both included. */
	static int32 RandRange(int32 Min, int32 Max);
	/** Uniform in [0, A); 0 when A is 0 or less. */
	static int32 RandHelper(int32 A);
};

// The range helpers above take FVector2D; make it complete for their callers.
#include "Math/Vector2D.h"
