#pragma once
// 2D transforms. A layout transform is a uniform scale then a translation (it
// places a child inside its parent); a render transform is any affine 2D
// transform (scale, shear, rotation, translation) that moves how a widget is
// drawn and hit without changing layout. Points are row vectors: p' = p * M + T.

#include "CoreMinimal.h"

class FSlateLayoutTransform
{
public:
	constexpr FSlateLayoutTransform() = default;
	explicit constexpr FSlateLayoutTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	constexpr FSlateLayoutTransform(float InScale, const FVector2D& InTranslation) : Scale(InScale), Translation(InTranslation) {}

	float GetScale() const { return Scale; }
	const FVector2D& GetTranslation() const { return Translation; }
	FVector2D TransformPoint(const FVector2D& P) const { return P * Scale + Translation; }
	FVector2D TransformVector(const FVector2D& V) const { return V * Scale; }
	FSlateLayoutTransform Inverse() const { return FSlateLayoutTransform(1.f / Scale, -Translation / Scale); }
	/** This transform, then Other. */
	FSlateLayoutTransform Concatenate(const FSlateLayoutTransform& Other) const
	{
		return FSlateLayoutTransform(Scale * Other.Scale, Other.TransformPoint(Translation));
	}

private:
	float Scale = 1.f;
	FVector2D Translation = FVector2D::ZeroVector;
};

class FSlateRenderTransform
{
public:
	constexpr FSlateRenderTransform() = default;
	explicit constexpr FSlateRenderTransform(const FVector2D& InTranslation) : Translation(InTranslation) {}
	FSlateRenderTransform(float UniformScale, const FVector2D& InTranslation)
		: M00(UniformScale), M11(UniformScale), Translation(InTranslation)
	{
	}
	FSlateRenderTransform(float In00, float In01, float In10, float In11, const FVector2D& InTranslation)
		: M00(In00), M01(In01), M10(In10), M11(In11), Translation(InTranslation)
	{
	}
	FSlateRenderTransform(const FSlateLayoutTransform& Layout)
		: M00(Layout.GetScale()), M11(Layout.GetScale()), Translation(Layout.GetTranslation())
	{
	}

	/** Scale, then shear (in degrees of slant), then rotation (degrees, clockwise on screen), then translation. */
	static FSlateRenderTransform Make(const FVector2D& InScale, const FVector2D& ShearDegrees, float AngleDegrees,
		const FVector2D& InTranslation);

	FVector2D TransformPoint(const FVector2D& P) const
	{
		return {P.X * M00 + P.Y * M10 + Translation.X, P.X * M01 + P.Y * M11 + Translation.Y};
	}
	FVector2D TransformVector(const FVector2D& V) const { return {V.X * M00 + V.Y * M10, V.X * M01 + V.Y * M11}; }
	FSlateRenderTransform Inverse() const;
	/** This transform, then Other. */
	FSlateRenderTransform Concatenate(const FSlateRenderTransform& Other) const;
	const FVector2D& GetTranslation() const { return Translation; }
	bool IsIdentity() const { return M00 == 1.f && M01 == 0.f && M10 == 0.f && M11 == 1.f && Translation.IsZero(); }
	/** Area scale of the 2x2 part. */
	float GetDeterminant() const { return M00 * M11 - M01 * M10; }
	float GetMatrix(int32 Row, int32 Col) const { return Row == 0 ? (Col == 0 ? M00 : M01) : (Col == 0 ? M10 : M11); }
	bool operator==(const FSlateRenderTransform& O) const
	{
		return M00 == O.M00 && M01 == O.M01 && M10 == O.M10 && M11 == O.M11 && Translation == O.Translation;
	}

private:
	float M00 = 1.f, M01 = 0.f, M10 = 0.f, M11 = 1.f;
	FVector2D Translation = FVector2D::ZeroVector;
};

/** Translation, scale, shear and angle as UMG keeps a widget's render transform. */
struct FWidgetTransform
{
	FVector2D Translation = FVector2D::ZeroVector;
	FVector2D Scale = FVector2D::UnitVector;
	FVector2D Shear = FVector2D::ZeroVector;
	float Angle = 0.f;

	bool IsIdentity() const { return Translation.IsZero() && Scale == FVector2D::UnitVector && Shear.IsZero() && Angle == 0.f; }
	FSlateRenderTransform ToSlateRenderTransform() const { return FSlateRenderTransform::Make(Scale, Shear, Angle, Translation); }
	bool operator==(const FWidgetTransform& O) const
	{
		return Translation == O.Translation && Scale == O.Scale && Shear == O.Shear && Angle == O.Angle;
	}
};
