/*
 * Works out how boxes and upright capsules meet lines, overlap and touch while moving. LineSolid,
 * ClosestPoints and Overlaps pick a routine by the kinds of the solids, and the factories clean up
 * the sizes those routines rely on. SweepSolid builds on ClosestPoints: it moves the solid forward
 * by the remaining gap until that is within ContactTolerance, then asks ContactNormal for the
 * direction. Distances that involve a capsule are signed, with a negative value as the depth of
 * overlap, while two boxes never report a depth. Nothing is kept between calls, and the hit
 * structures are written only when a hit is returned.
 */
#include "Collision/CollisionGeometry.h"

namespace NorvaCollision
{
namespace
{
// Distances below this count as touching.
constexpr double ContactTolerance = 0.01;

// Clamps the point in the box's own axes, so one at local (80, 10, 0) with extents of 50 maps to
// (50, 10, 0). A point inside comes back unchanged apart from rounding, so callers read a distance
// near zero as being in the box.
FVector ClosestPointOnBox(const FSolid& Box, const FVector& Point)
{
	const FVector Local = Box.Rotation.UnrotateVector(Point - Box.Center);
	const FVector Clamped(FMath::Clamp(Local.X, -Box.Extent.X, Box.Extent.X), FMath::Clamp(Local.Y, -Box.Extent.Y, Box.Extent.Y),
		FMath::Clamp(Local.Z, -Box.Extent.Z, Box.Extent.Z));
	return Box.Center + Box.Rotation.RotateVector(Clamped);
}

// The segment always runs along world Z, and Rotation plays no part. With an AxisHalfLength of 40,
// S = 0.25 lies 20 below the centre.
FVector SegmentPoint(const FSolid& Capsule, double S)
{
	// S from 0 (bottom of the segment) to 1 (top).
	return Capsule.Center + FVector(0.0, 0.0, (2.0 * S - 1.0) * Capsule.AxisHalfLength);
}

/** The point of the capsule's segment nearest to the box (distance to a convex set is convex along a line). */
double NearestSegmentParameter(const FSolid& Capsule, const FSolid& Box)
{
	// A sphere has a single segment point, so every S gives the centre.
	if (Capsule.AxisHalfLength <= 0.0)
	{
		return 0.5;
	}
	double Low = 0.0;
	double High = 1.0;
	// Each pass keeps two thirds of the range, so about 40 passes reach the 1e-7 width, and 48 is
	// only a bound.
	for (int32 Iteration = 0; Iteration < 48 && High - Low > 1e-7; ++Iteration)
	{
		const double A = Low + (High - Low) / 3.0;
		const double B = High - (High - Low) / 3.0;
		const FVector PA = SegmentPoint(Capsule, A);
		const FVector PB = SegmentPoint(Capsule, B);
		// On a tie a minimum lies between A and B, so dropping the part above B cannot lose it.
		if ((PA - ClosestPointOnBox(Box, PA)).SizeSquared() <= (PB - ClosestPointOnBox(Box, PB)).SizeSquared())
		{
			High = B;
		}
		else
		{
			Low = A;
		}
	}
	return (Low + High) * 0.5;
}

// PointOnA belongs to the capsule and PointOnB to the box; a caller with the opposite order must
// swap them.
FClosest CapsuleBox(const FSolid& Capsule, const FSolid& Box)
{
	const FVector P = SegmentPoint(Capsule, NearestSegmentParameter(Capsule, Box));
	const FVector Q = ClosestPointOnBox(Box, P);
	const FVector Offset = P - Q;
	const double Gap = Offset.Size();
	FClosest Result;
	Result.PointOnB = Q;
	// The offset has a usable direction only while the segment is outside the box. The distance
	// still turns negative once the radius exceeds the gap: a gap of 30 and a radius of 34 give
	// -4.
	if (Gap > UE_DOUBLE_SMALL_NUMBER)
	{
		Result.Distance = Gap - Capsule.Radius;
		Result.PointOnA = P - Offset * (Capsule.Radius / Gap);
	}
	else
	{
		// The segment reaches into the box: how deep, through the nearest face.
		const FVector Local = Box.Rotation.UnrotateVector(P - Box.Center);
		double Least = UE_BIG_NUMBER;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			// The least room to any face is how far the segment point must travel to get out. With
			// 5 units of room and a radius of 34, the distance becomes -39.
			Least = FMath::Min(Least, Box.Extent[Axis] - FMath::Abs(Local[Axis]));
		}
		Result.Distance = -(Least + Capsule.Radius);
		Result.PointOnA = P;
	}
	return Result;
}

// Both axes are vertical, so the search comes down to comparing two height ranges. Ranges 0 to 80
// and 100 to 140 give the heights 80 and 100.
FClosest CapsuleCapsule(const FSolid& A, const FSolid& B)
{
	const double A0 = A.Center.Z - A.AxisHalfLength, A1 = A.Center.Z + A.AxisHalfLength;
	const double B0 = B.Center.Z - B.AxisHalfLength, B1 = B.Center.Z + B.AxisHalfLength;
	double ZA, ZB;
	if (A1 < B0)
	{
		ZA = A1;
		ZB = B0;
	}
	else if (B1 < A0)
	{
		ZA = A0;
		ZB = B1;
	}
	else
	{
		// The ranges share some height, so the nearest points are level with each other, and the
		// middle of the shared part stands for all of them.
		ZA = ZB = (FMath::Max(A0, B0) + FMath::Min(A1, B1)) * 0.5;
	}
	const FVector PA(A.Center.X, A.Center.Y, ZA);
	const FVector PB(B.Center.X, B.Center.Y, ZB);
	FVector Dir = PB - PA;
	const double Gap = Dir.Size();
	// Capsules on the same axis have no direction between them; any unit vector avoids a division
	// by zero and leaves the distance unaffected.
	Dir = Gap > UE_DOUBLE_SMALL_NUMBER ? Dir / Gap : FVector::ForwardVector;
	FClosest Result;
	Result.Distance = Gap - A.Radius - B.Radius;
	Result.PointOnA = PA + Dir * A.Radius;
	Result.PointOnB = PB - Dir * B.Radius;
	return Result;
}

/** Separating axes of two boxes: their faces and the crosses of their edges. */
bool BoxesOverlap(const FSolid& A, const FSolid& B, double Tolerance)
{
	const FVector AxesA[3] = {A.Rotation.GetAxisX(), A.Rotation.GetAxisY(), A.Rotation.GetAxisZ()};
	const FVector AxesB[3] = {B.Rotation.GetAxisX(), B.Rotation.GetAxisY(), B.Rotation.GetAxisZ()};
	const FVector Between = B.Center - A.Center;
	auto Separated = [&](const FVector& Axis) {
		const double Length = Axis.Size();
		// Parallel edges have a cross product near zero, which is no axis to test. It must count
		// as not separating, so that the remaining axes decide.
		if (Length < 1e-9)
		{
			return false;
		}
		const FVector N = Axis / Length;
		double RA = 0.0, RB = 0.0;
		for (int32 I = 0; I < 3; ++I)
		{
			RA += A.Extent[I] * FMath::Abs(AxesA[I] | N);
			RB += B.Extent[I] * FMath::Abs(AxesB[I] | N);
		}
		// RA and RB are the boxes' half widths along N. A positive tolerance lets near misses
		// count as overlap, a negative one demands some depth.
		return FMath::Abs(Between | N) > RA + RB + Tolerance;
	};
	for (int32 I = 0; I < 3; ++I)
	{
		if (Separated(AxesA[I]) || Separated(AxesB[I]))
		{
			return false;
		}
	}
	for (int32 I = 0; I < 3; ++I)
	{
		for (int32 J = 0; J < 3; ++J)
		{
			if (Separated(AxesA[I] ^ AxesB[J]))
			{
				return false;
			}
		}
	}
	return true;
}

// Clips the line against the box's three pairs of faces in local space, keeping the latest entry
// and the earliest exit. Times are shares of the line and carry over to world space unchanged.
bool LineBox(const FVector& Start, const FVector& End, const FSolid& Box, FLineHit& OutHit)
{
	const FVector LocalStart = Box.Rotation.UnrotateVector(Start - Box.Center);
	const FVector LocalDir = Box.Rotation.UnrotateVector(End - Start);
	const bool bInside = FMath::Abs(LocalStart.X) <= Box.Extent.X && FMath::Abs(LocalStart.Y) <= Box.Extent.Y
		&& FMath::Abs(LocalStart.Z) <= Box.Extent.Z;
	if (bInside)
	{
		OutHit.Time = 0.0;
		OutHit.Point = Start;
		OutHit.Normal = -(End - Start).GetSafeNormal();
		OutHit.bStartInside = true;
		return true;
	}
	double Enter = 0.0;
	double Exit = 1.0;
	int32 EnterAxis = -1;
	double EnterSign = 0.0;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double S = LocalStart[Axis];
		const double D = LocalDir[Axis];
		const double E = Box.Extent[Axis];
		// A line parallel to these faces cannot be divided by D. It either misses for good or is
		// not limited by this axis.
		if (FMath::Abs(D) < 1e-12)
		{
			if (S < -E || S > E)
			{
				return false;
			}
			continue;
		}
		// With S = -100, D = 200 and E = 50 the line enters at 0.25 and leaves at 0.75, through
		// the negative face. Travelling the other way swaps the times and the sign.
		double T0 = (-E - S) / D;
		double T1 = (E - S) / D;
		double Sign = -1.0;
		if (T0 > T1)
		{
			std::swap(T0, T1);
			Sign = 1.0;
		}
		if (T0 > Enter)
		{
			Enter = T0;
			EnterAxis = Axis;
			EnterSign = Sign;
		}
		Exit = FMath::Min(Exit, T1);
		// The line has left one pair of faces before entering another, so it passes the box by.
		if (Enter > Exit)
		{
			return false;
		}
	}
	if (EnterAxis < 0)
	{
		return false;
	}
	FVector LocalNormal(0.0);
	LocalNormal[EnterAxis] = EnterSign;
	OutHit.Time = Enter;
	OutHit.Point = Start + (End - Start) * Enter;
	OutHit.Normal = Box.Rotation.RotateVector(LocalNormal);
	OutHit.bStartInside = false;
	return true;
}

// Takes the earliest entry into the side or either cap sphere. Whole spheres are enough: from a
// start outside, the half hidden within the capsule is never reached before the outer surface.
bool LineCapsule(const FVector& Start, const FVector& End, const FSolid& Capsule, FLineHit& OutHit)
{
	const FVector Dir = End - Start;
	const double Bottom = Capsule.Center.Z - Capsule.AxisHalfLength;
	const double Top = Capsule.Center.Z + Capsule.AxisHalfLength;
	auto SegmentNearest = [&](const FVector& P) { return FVector(Capsule.Center.X, Capsule.Center.Y, FMath::Clamp(P.Z, Bottom, Top)); };
	const double R2 = Capsule.Radius * Capsule.Radius;
	if ((Start - SegmentNearest(Start)).SizeSquared() <= R2)
	{
		OutHit.Time = 0.0;
		OutHit.Point = Start;
		OutHit.Normal = -Dir.GetSafeNormal();
		OutHit.bStartInside = true;
		return true;
	}
	// Lies past the end of the line, so it stays above 1 when nothing is hit.
	double Best = 2.0;
	// The side: a circle in the horizontal plane, within the segment's height.
	{
		const double DX = Start.X - Capsule.Center.X, DY = Start.Y - Capsule.Center.Y;
		const double A = Dir.X * Dir.X + Dir.Y * Dir.Y;
		const double B = 2.0 * (DX * Dir.X + DY * Dir.Y);
		const double C = DX * DX + DY * DY - R2;
		const double Disc = B * B - 4.0 * A * C;
		// A vertical line has no horizontal motion, so only the caps can stop it.
		if (A > 1e-12 && Disc >= 0.0)
		{
			const double T = (-B - FMath::Sqrt(Disc)) / (2.0 * A);
			const double Z = Start.Z + Dir.Z * T;
			if (T >= 0.0 && T <= 1.0 && Z >= Bottom && Z <= Top)
			{
				Best = T;
			}
		}
	}
	// The two caps.
	for (const double CapZ : {Bottom, Top})
	{
		const FVector CapCenter(Capsule.Center.X, Capsule.Center.Y, CapZ);
		const FVector M = Start - CapCenter;
		const double A = Dir | Dir;
		const double B = 2.0 * (M | Dir);
		const double C = (M | M) - R2;
		const double Disc = B * B - 4.0 * A * C;
		if (A > 1e-12 && Disc >= 0.0)
		{
			const double T = (-B - FMath::Sqrt(Disc)) / (2.0 * A);
			if (T >= 0.0 && T <= 1.0 && T < Best)
			{
				Best = T;
			}
		}
	}
	if (Best > 1.0)
	{
		return false;
	}
	OutHit.Time = Best;
	OutHit.Point = Start + Dir * Best;
	// Measuring from the nearest segment point gives a level normal on the side and a radial one
	// on the caps.
	OutHit.Normal = (OutHit.Point - SegmentNearest(OutHit.Point)).GetSafeNormal();
	OutHit.bStartInside = false;
	return true;
}

FSolid Moved(const FSolid& Solid, const FVector& Offset)
{
	FSolid Result = Solid;
	Result.Center += Offset;
	return Result;
}

/** From the other solid's surface towards the moving one, at their closest points. */
FVector ContactNormal(const FSolid& Moving, const FSolid& Other, const FClosest& Closest)
{
	FVector Normal = Closest.PointOnA - Closest.PointOnB;
	if (Moving.Kind == FSolid::EKind::Capsule && Other.Kind == FSolid::EKind::Box)
	{
		// From the surface point to the nearest point of the capsule's segment: stable at contact.
		const FVector Centre = SegmentPoint(Moving, NearestSegmentParameter(Moving, Other));
		Normal = Centre - ClosestPointOnBox(Other, Centre);
	}
	else if (Moving.Kind == FSolid::EKind::Capsule && Other.Kind == FSolid::EKind::Capsule)
	{
		// Compares points on the two axes instead of on the surfaces, which nearly coincide at
		// contact. Where the axes share the contact height, the normal is level.
		const FVector OnMoving(Moving.Center.X, Moving.Center.Y,
			FMath::Clamp(Closest.PointOnB.Z, Moving.Center.Z - Moving.AxisHalfLength, Moving.Center.Z + Moving.AxisHalfLength));
		const FVector OnOther(Other.Center.X, Other.Center.Y, FMath::Clamp(OnMoving.Z, Other.Center.Z - Other.AxisHalfLength, Other.Center.Z + Other.AxisHalfLength));
		Normal = OnMoving - OnOther;
	}
	// Zero means that no direction was found; SweepSolid then uses the reverse of the movement.
	return Normal.SizeSquared() > 1e-12 ? Normal.GetSafeNormal() : FVector::ZeroVector;
}
} // namespace

FSolid FSolid::MakeBox(const FVector& InCenter, const FQuat& InRotation, const FVector& InExtent)
{
	FSolid Solid;
	Solid.Kind = EKind::Box;
	Solid.Center = InCenter;
	Solid.Rotation = InRotation;
	// Clamping and face tests need extents that are not negative.
	Solid.Extent = InExtent.GetAbs();
	return Solid;
}

FSolid FSolid::MakeCapsule(const FVector& InCenter, double InRadius, double InHalfHeight)
{
	FSolid Solid;
	Solid.Kind = EKind::Capsule;
	Solid.Center = InCenter;
	Solid.Radius = FMath::Max(InRadius, 0.0);
	// The half height includes the cap: 88 with a radius of 34 leaves 54. A half height below the
	// radius yields a sphere.
	Solid.AxisHalfLength = FMath::Max(InHalfHeight - Solid.Radius, 0.0);
	return Solid;
}

FBox FSolid::GetBounds() const
{
	if (Kind == EKind::Capsule)
	{
		const FVector Half(Radius, Radius, Radius + AxisHalfLength);
		return FBox(Center - Half, Center + Half);
	}
	return FBox(-Extent, Extent).TransformBy(FTransform(Rotation, Center));
}

bool LineSolid(const FVector& Start, const FVector& End, const FSolid& Solid, FLineHit& OutHit)
{
	return Solid.Kind == FSolid::EKind::Box ? LineBox(Start, End, Solid, OutHit) : LineCapsule(Start, End, Solid, OutHit);
}

FClosest ClosestPoints(const FSolid& A, const FSolid& B)
{
	using EKind = FSolid::EKind;
	if (A.Kind == EKind::Capsule && B.Kind == EKind::Capsule)
	{
		return CapsuleCapsule(A, B);
	}
	if (A.Kind == EKind::Capsule && B.Kind == EKind::Box)
	{
		return CapsuleBox(A, B);
	}
	if (A.Kind == EKind::Box && B.Kind == EKind::Capsule)
	{
		// The routine wants the capsule first, so the points are swapped back to match A and B.
		FClosest Swapped = CapsuleBox(B, A);
		std::swap(Swapped.PointOnA, Swapped.PointOnB);
		return Swapped;
	}
	// Two boxes: only whether they overlap is needed; the gap is the centres' less the extents' reach.
	FClosest Result;
	Result.PointOnA = A.Center;
	Result.PointOnB = B.Center;
	Result.Distance = BoxesOverlap(A, B, 0.0) ? 0.0 : FMath::Max(FVector::Dist(A.Center, B.Center) - A.Extent.Size() - B.Extent.Size(), ContactTolerance);
	return Result;
}

bool Overlaps(const FSolid& A, const FSolid& B, double Tolerance)
{
	// Two boxes skip ClosestPoints, whose result for them is never negative and could not honour a
	// negative tolerance.
	if (A.Kind == FSolid::EKind::Box && B.Kind == FSolid::EKind::Box)
	{
		return BoxesOverlap(A, B, Tolerance);
	}
	return ClosestPoints(A, B).Distance <= Tolerance;
}

bool SweepSolid(const FSolid& Moving, const FVector& Delta, const FSolid& Other, FSweepHit& OutHit)
{
	const FClosest AtStart = ClosestPoints(Moving, Other);
	if (AtStart.Distance < 0.0)
	{
		OutHit.Time = 0.0;
		OutHit.bStartPenetrating = true;
		OutHit.PenetrationDepth = -AtStart.Distance;
		OutHit.ImpactPoint = AtStart.PointOnB;
		// A first guess from centre to centre, replaced below for the pairs with a better way out.
		FVector Out = (Moving.Center - Other.Center).GetSafeNormal();
		if (Moving.Kind == FSolid::EKind::Capsule && Other.Kind == FSolid::EKind::Box)
		{
			const FVector Centre = SegmentPoint(Moving, NearestSegmentParameter(Moving, Other));
			const FVector Gap = Centre - ClosestPointOnBox(Other, Centre);
			if (Gap.SizeSquared() > 1e-12)
			{
				Out = Gap.GetSafeNormal();
			}
			else
			{
				// The segment is inside: out through the box's nearest face.
				const FVector Local = Other.Rotation.UnrotateVector(Centre - Other.Center);
				int32 BestAxis = 0;
				double Least = UE_BIG_NUMBER;
				for (int32 Axis = 0; Axis < 3; ++Axis)
				{
					const double Room = Other.Extent[Axis] - FMath::Abs(Local[Axis]);
					if (Room < Least)
					{
						Least = Room;
						BestAxis = Axis;
					}
				}
				FVector LocalOut(0.0);
				LocalOut[BestAxis] = Local[BestAxis] >= 0.0 ? 1.0 : -1.0;
				Out = Other.Rotation.RotateVector(LocalOut);
			}
		}
		else if (Moving.Kind == FSolid::EKind::Capsule && Other.Kind == FSolid::EKind::Capsule)
		{
			// Upright capsules are parted sideways; when their axes coincide there is no sideways
			// direction, and up is used.
			const FVector Between(Moving.Center.X - Other.Center.X, Moving.Center.Y - Other.Center.Y, 0.0);
			Out = Between.SizeSquared() > 1e-12 ? Between.GetSafeNormal() : FVector::UpVector;
		}
		OutHit.Normal = Out.IsZero() ? FVector::UpVector : Out;
		return true;
	}
	const double Length = Delta.Size();
	// A sweep without length can only report a start inside. EncroachingBlockingGeometry depends
	// on this, and the steps below divide by Length.
	if (Length < 1e-9)
	{
		return false;
	}
	// Conservative advancement: a solid that moves along Delta cannot close a gap faster than Delta's length.
	// The gap between convex solids is convex along a straight move, so one that touches and moves away
	// (or along the surface) never hits it.
	double T = 0.0;
	FClosest Now = AtStart;
	// A capsule resting on a floor and moving level has a dot product of 0 with the normal, so it
	// slides freely. The small slack absorbs rounding.
	if (Now.Distance <= ContactTolerance && (Delta | ContactNormal(Moving, Other, Now)) >= -1e-9 * Length)
	{
		return false;
	}
	for (int32 Iteration = 0; Iteration < 64 && Now.Distance > ContactTolerance; ++Iteration)
	{
		// A gap of 50 on a move of 200 advances T by 0.25, which cannot jump past the contact.
		T += Now.Distance / Length;
		if (T > 1.0)
		{
			return false;
		}
		Now = ClosestPoints(Moved(Moving, Delta * T), Other);
	}
	// Reached when the steps ran out before the gap closed, which counts as no hit.
	if (Now.Distance > ContactTolerance)
	{
		return false;
	}
	OutHit.Time = T;
	OutHit.bStartPenetrating = false;
	const FVector Normal = ContactNormal(Moved(Moving, Delta * T), Other, Now);
	OutHit.Normal = Normal.IsZero() ? -Delta / Length : Normal;
	OutHit.ImpactPoint = Now.PointOnB;
	return true;
}
} // namespace NorvaCollision
