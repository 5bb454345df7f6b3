/*
 * Paints the picture that sample subtitles are previewed on: either a given image cropped to fill
 * the widget, or a drawn evening scene of sky, glow, lights and a dark shape. SetupPaint copies
 * the theme's values and the boxes into an FSceneCapture, and the paint callback works from that
 * copy alone, so a change shows after the next setup. On each paint the boxes are fitted to the
 * real size, the content is drawn inside a clip, the corners are covered in the surface colour,
 * and the outline goes on last.
 */
#include "Subtitles/NorvaSettingsSubtitleScene.h"

#include "Engine/Texture.h"
#include "Engine/Texture2D.h"
#include "Rendering/DrawElements.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace
{
// The paint callback uses layers L to L + 7: the sky or picture at L, the built-in scene up to L +
// 5, corners at L + 6 and the outline at L + 7. A step at a higher offset needs a larger count.
constexpr int32 LayerCount = 8;

struct FStop
{
	// Fraction of the region's height from the top, in rising order. Close neighbours make a sharp
	// edge: 0.70 to 0.715 is only 16.2 units of a 1080 high region.
	float Position;
	FLinearColor Color;
};
const FStop Sky[] = {
	{0.f, FLinearColor(0.011612f, 0.019382f, 0.039546f, 1.f)},
	{0.45f, FLinearColor(0.068478f, 0.097587f, 0.168269f, 1.f)},
	{0.70f, FLinearColor(0.584078f, 0.396755f, 0.254152f, 1.f)},
	{0.715f, FLinearColor(0.854993f, 0.693872f, 0.502886f, 1.f)},
	{0.845f, FLinearColor(0.039244f, 0.040491f, 0.047885f, 1.f)},
	{0.86f, FLinearColor(0.024158f, 0.026241f, 0.033105f, 1.f)},
	{1.f, FLinearColor(0.006049f, 0.006512f, 0.009134f, 1.f)},
};

struct FLight
{
	// X and Y are the centre as fractions of the region; Side is in 1/180 of its height, so 22
	// becomes 132 in a region 1080 high.
	float X, Y, Side;
	uint8 R, G, B;
	float Alpha;
};
const FLight Lights[] = {
	{0.48f, 0.74f, 22.f, 243, 194, 122, 0.55f},
	{0.55f, 0.71f, 14.f, 243, 194, 122, 0.45f},
	{0.61f, 0.77f, 30.f, 233, 166, 92, 0.35f},
	{0.67f, 0.73f, 12.f, 191, 211, 238, 0.40f},
	{0.72f, 0.79f, 26.f, 243, 194, 122, 0.30f},
	{0.80f, 0.70f, 18.f, 191, 211, 238, 0.35f},
	{0.86f, 0.76f, 34.f, 233, 166, 92, 0.25f},
	{0.92f, 0.72f, 16.f, 243, 194, 122, 0.40f},
	{0.97f, 0.80f, 24.f, 191, 211, 238, 0.30f},
};

/** What the paint callback draws from, taken at paint setup. */
struct FSceneCapture
{
	FBox2D SampleBox;
	float Density = 1.f;
	FBox2D PanelBox;
	float CornerRadius = 0.f;
	FLinearColor Outline;
	float OutlineWidth = 1.f;
	FLinearColor Surface;
	UTexture2D* Glow = nullptr;
	UTexture2D* Shadow = nullptr;
	UTexture2D* CornerMask = nullptr;
	UObject* Picture = nullptr;
	FVector2D Focus;
	FVector2D PictureSize = FVector2D::ZeroVector;
	FVector2D DesignSize;
};

// Draws nothing for a null resource, an empty size or a transparent colour, so callers may pass
// textures the theme did not supply.
void ImageBox(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, UObject* Resource, const FVector2D& At, const FVector2D& Size,
	const FLinearColor& Color, ESlateDrawEffect Effects, const FBox2D& UV = FBox2D(FVector2D(0.0, 0.0), FVector2D(1.0, 1.0)))
{
	if (!Resource || Size.X <= 0.0 || Size.Y <= 0.0 || Color.A <= 0.f)
	{
		return;
	}
	FSlateBrush Brush;
	Brush.SetResourceObject(Resource);
	Brush.SetImageSize(FVector2D(128.0, 128.0));
	Brush.DrawAs = ESlateBrushDrawType::Image;
	Brush.SetUVRegion(UV);
	FSlateDrawElement::MakeBox(Elements, Layer, Geometry.ToPaintGeometry(At, Size), &Brush, Effects, Color);
}

// An invalid box passes through unscaled and stays invalid, which lets DrawBuiltIn still fall back
// to the whole widget.
FBox2D Scaled(const FBox2D& Box, const FVector2D& By) { return Box.bIsValid ? FBox2D(Box.Min * By, Box.Max * By) : Box; }

// Works in coordinates relative to the region's corner O, with sizes mostly as fractions of Rw and
// Rh so the scene keeps its composition at any size. Only the glow and the shadow's left edge
// follow the sample box.
void DrawBuiltIn(const FSceneCapture& C, const FBox2D& SampleBox, FSlateWindowElementList& Elements, int32 L, const FGeometry& Geometry,
	const FLinearColor& Tint, ESlateDrawEffect Effects)
{
	const FVector2D Local = Geometry.GetLocalSize();
	const FBox2D Region = C.PanelBox.bIsValid ? C.PanelBox : FBox2D(FVector2D::ZeroVector, Local);
	const FVector2D O = Region.Min;
	const double Rw = Region.Max.X - Region.Min.X, Rh = Region.Max.Y - Region.Min.Y;
	const FVector2D S0 = SampleBox.Min - O, S1 = SampleBox.Max - O;
	const double Sw = S1.X - S0.X, Sh = S1.Y - S0.Y;
	auto At = [&O](double X, double Y) { return O + FVector2D(X, Y); };

	TArray<FSlateGradientStop> Stops;
	for (const FStop& Stop : Sky)
	{
		// The tint is multiplied into each stop because the gradient call takes no tint of its
		// own. The stops vary in Y, so the colours run from top to bottom.
		Stops.Add(FSlateGradientStop(FVector2D(0.0, Stop.Position * Rh), Stop.Color * Tint));
	}
	FSlateDrawElement::MakeGradient(Elements, L, Geometry.ToPaintGeometry(O, FVector2D(Rw, Rh)), MoveTemp(Stops), Orient_Horizontal, Effects);

	if (C.Glow)
	{
		// The glow sits a quarter of the way across the sample box, putting a bright background
		// behind the left part of the text; the shadow below darkens the right part.
		const FVector2D Centre = At(S0.X + 0.25 * Sw, S0.Y + 0.5 * Sh);
		for (const auto& [Side, Color] : {std::pair(1.4 * Rh, FLinearColor(1.f, 0.879622f, 0.715693f, 0.95f)),
				 std::pair(0.35 * Rh, FLinearColor(1.f, 0.964686f, 0.887923f, 1.f))})
		{
			ImageBox(Elements, L + 1, Geometry, C.Glow, Centre - FVector2D(Side / 2.0, Side / 2.0), FVector2D(Side, Side), Color * Tint, Effects);
		}
	}

	for (int32 Row = 0; Row < 20; ++Row)
	{
		// V is the middle of the row within a band 0.17 of the height tall. Opacity rises until
		// 0.07, holds until 0.1 and falls to the end: rows 0 and 19 both get about 0.06 of the
		// full 0.6.
		const double V = 0.0085 * Row + 0.00425;
		const double A = FMath::Clamp(V < 0.07 ? V / 0.07 : (V > 0.1 ? (0.17 - V) / 0.07 : 1.0), 0.0, 1.0);
		const FLinearColor Lit(Tint.R, 0.791298f * Tint.G, 0.539479f * Tint.B, float(0.6 * A) * Tint.A);
		// Same colour as Lit with no alpha, so the band fades out sideways without shifting
		// towards black.
		const FLinearColor Clear(Lit.R, Lit.G, Lit.B, 0.f);
		const double Top = (0.73 + 0.0085 * Row) * Rh, Height = 0.0085 * Rh;
		NorvaSettingsCoreUI::DrawGradientBox(Elements, L + 2, Geometry, At(0.06 * Rw, Top), FVector2D(0.22 * Rw, Height), Clear, Lit, true, Effects);
		NorvaSettingsCoreUI::DrawGradientBox(Elements, L + 2, Geometry, At(0.28 * Rw, Top), FVector2D(0.22 * Rw, Height), Lit, Clear, true, Effects);
	}

	if (C.Shadow)
	{
		// The shape starts 70% across the sample box and 30% down the region. B is the width of
		// its soft border, and the pieces run B past the right and bottom edges.
		const double B = 64.0 * C.Density, G = 0.3 * Rh, E = S0.X + 0.7 * Sw;
		const FLinearColor Dark = FLinearColor(0.00439144f, 0.00518152f, 0.00699541f, 1.f) * Tint;
		// Equal coordinates stretch one texel line or point: the first piece is the soft corner,
		// the second repeats the row at V 0.5 downwards, the third the column at U 0.5 sideways,
		// and the last fills with the centre.
		auto UV = [](double U0, double V0, double U1, double V1) { return FBox2D(FVector2D(U0, V0), FVector2D(U1, V1)); };
		ImageBox(Elements, L + 3, Geometry, C.Shadow, At(E - B, G), FVector2D(B, B), Dark, Effects, UV(0, 0, 0.5, 0.5));
		ImageBox(Elements, L + 3, Geometry, C.Shadow, At(E - B, G + B), FVector2D(B, Rh - G), Dark, Effects, UV(0, 0.5, 0.5, 0.5));
		ImageBox(Elements, L + 3, Geometry, C.Shadow, At(E, G), FVector2D(Rw + B - E, B), Dark, Effects, UV(0.5, 0, 0.5, 0.5));
		ImageBox(Elements, L + 3, Geometry, C.Shadow, At(E, G + B), FVector2D(Rw + B - E, Rh - G), Dark, Effects, UV(0.5, 0.5, 0.5, 0.5));
	}

	if (C.Glow)
	{
		for (const FLight& Light : Lights)
		{
			const double Side = Rh / 180.0 * Light.Side;
			FLinearColor Color = FLinearColor::FromSRGBColor(FColor(Light.R, Light.G, Light.B));
			// Set after the conversion, because the FColor built from three channels is fully
			// opaque.
			Color.A = Light.Alpha;
			ImageBox(Elements, L + 4, Geometry, C.Glow, At(Light.X * Rw - Side / 2.0, Light.Y * Rh - Side / 2.0), FVector2D(Side, Side), Color * Tint,
				Effects);
		}
	}

	// Four strips, each a quarter of the region deep, darken the edges; they overlap in the
	// corners, which come out darker.
	const FLinearColor Edge(0.f, 0.f, 0.f, 0.35f * Tint.A), None(0.f, 0.f, 0.f, 0.f);
	NorvaSettingsCoreUI::DrawGradientBox(Elements, L + 5, Geometry, At(0, 0), FVector2D(0.25 * Rw, Rh), Edge, None, true, Effects);
	NorvaSettingsCoreUI::DrawGradientBox(Elements, L + 5, Geometry, At(0.75 * Rw, 0), FVector2D(0.25 * Rw, Rh), None, Edge, true, Effects);
	NorvaSettingsCoreUI::DrawGradientBox(Elements, L + 5, Geometry, At(0, 0), FVector2D(Rw, 0.25 * Rh), Edge, None, false, Effects);
	NorvaSettingsCoreUI::DrawGradientBox(Elements, L + 5, Geometry, At(0, 0.75 * Rh), FVector2D(Rw, 0.25 * Rh), None, Edge, false, Effects);
}
} // namespace

UNorvaSettingsSubtitleScene::UNorvaSettingsSubtitleScene() { SetVisibility(ESlateVisibility::HitTestInvisible); }

// Returns the UV part of the picture that fills the area without distortion. A 1920 x 1080 picture
// in a 1000 x 1000 area shows 0.5625 of its width and all its height; a focus X of 0.9 would start
// at 0.61875, so it is held at 0.4375 to stay inside the picture.
FBox2D UNorvaSettingsSubtitleScene::CoverRegion(const FVector2D& PictureSize, const FVector2D& AreaSize, const FVector2D& InFocus)
{
	if (PictureSize.X <= 0.0 || PictureSize.Y <= 0.0 || AreaSize.X <= 0.0 || AreaSize.Y <= 0.0)
	{
		return FBox2D(FVector2D(0.0, 0.0), FVector2D(1.0, 1.0));
	}
	const double S = FMath::Max(AreaSize.X / PictureSize.X, AreaSize.Y / PictureSize.Y);
	// The cap at 1 absorbs rounding, which could otherwise make the upper clamp limits below
	// negative.
	const double Uw = FMath::Min(1.0, AreaSize.X / (PictureSize.X * S));
	const double Uh = FMath::Min(1.0, AreaSize.Y / (PictureSize.Y * S));
	const double Fx = FMath::Clamp(InFocus.X, 0.0, 1.0), Fy = FMath::Clamp(InFocus.Y, 0.0, 1.0);
	const double Left = FMath::Clamp(Fx - Uw / 2.0, 0.0, 1.0 - Uw);
	const double Top = FMath::Clamp(Fy - Uh / 2.0, 0.0, 1.0 - Uh);
	return FBox2D(FVector2D(Left, Top), FVector2D(Left + Uw, Top + Uh));
}

// The middle half of the width and a third of the height, 40 units above the bottom: 1280 x 720
// gives X 320 to 960 and Y 442.4 to 680.
FBox2D UNorvaSettingsSubtitleScene::DefaultSampleBox(const FVector2D& InSize)
{
	return FBox2D(FVector2D(InSize.X / 4.0, InSize.Y - 40.0 - 0.33 * InSize.Y), FVector2D(3.0 * InSize.X / 4.0, InSize.Y - 40.0));
}

void UNorvaSettingsSubtitleScene::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	InCanvas.SetDesiredSize(Size);
	InCanvas.SetLayerCount(LayerCount);
	FSceneCapture C;
	C.SampleBox = SampleBox.bIsValid ? SampleBox : DefaultSampleBox(Size);
	C.Density = View.DensityScale;
	C.PanelBox = PanelBox;
	C.CornerRadius = View.GetRadius(ENorvaSettingsCoreUIRadius::Medium);
	C.Outline = View.GetColor(ENorvaSettingsCoreUIColorRole::Outline);
	C.OutlineWidth = View.GetShape().HairlineWidth * (View.bHighContrast ? 2.f : 1.f);
	C.Surface = View.GetColor(SurfaceRole);
	if (UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get())
	{
		C.Glow = Theme->GetGlowTexture();
		C.Shadow = Theme->GetShadowTexture();
		C.CornerMask = Theme->GetCornerMaskTexture();
	}
	C.Picture = Picture;
	C.Focus = Focus;
	if (const UTexture* Texture = Cast<UTexture>(Picture))
	{
		C.PictureSize = FVector2D(Texture->GetSurfaceWidth(), Texture->GetSurfaceHeight());
	}
	else if (Picture)
	{
		// A resource that is not a texture, such as a material, has no pixel size to read, so it
		// is cropped as a 16:9 picture.
		C.PictureSize = FVector2D(1920.0, 1080.0);
	}
	C.DesignSize = Size;
	InCanvas.SetOnPaint([C](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 L, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FVector2D Local = Geometry.GetLocalSize();
		if (Local.X <= 0.0 || Local.Y <= 0.0)
		{
			return;
		}
		// The capture stays in design units and each paint scales a fresh copy, so repeated paints
		// do not add up. A 640 x 360 design painted at 1280 x 720 doubles both boxes; differences
		// up to half a unit are ignored.
		FSceneCapture Paint = C;
		if (C.DesignSize.X > 0.0 && C.DesignSize.Y > 0.0
			&& (FMath::Abs(Local.X - C.DesignSize.X) > 0.5 || FMath::Abs(Local.Y - C.DesignSize.Y) > 0.5))
		{
			const FVector2D By(Local.X / C.DesignSize.X, Local.Y / C.DesignSize.Y);
			Paint.SampleBox = Scaled(C.SampleBox, By);
			Paint.PanelBox = Scaled(C.PanelBox, By);
		}
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		// Trims the glow and shadow pieces that reach past the widget. It must be matched by the
		// PopClip below, which is why the empty-size return comes first.
		Elements.PushClip(FSlateClippingZone(Geometry));
		if (Paint.Picture)
		{
			ImageBox(Elements, L, Geometry, Paint.Picture, FVector2D::ZeroVector, Local, Tint, Effects, CoverRegion(Paint.PictureSize, Local, Paint.Focus));
		}
		else
		{
			DrawBuiltIn(Paint, Paint.SampleBox, Elements, L, Geometry, Tint, Effects);
		}
		// At most half the shorter side, so neighbouring corners cannot overlap.
		const float R = FMath::Min(float(FMath::Min(Local.X, Local.Y)) / 2.f, Paint.CornerRadius);
		if (Paint.CornerMask && R > 0.f)
		{
			const FLinearColor Mask = Paint.Surface * Tint;
			auto Corner = [&](double X, double Y, double U0, double V0, double U1, double V1) {
				ImageBox(Elements, L + 6, Geometry, Paint.CornerMask, FVector2D(X, Y), FVector2D(R, R), Mask, Effects,
					FBox2D(FVector2D(U0, V0), FVector2D(U1, V1)));
			};
			// One corner texture serves all four: swapped U or V ends mirror it for the right and
			// bottom corners.
			Corner(0, 0, 0, 0, 1, 1);
			Corner(Local.X - R, 0, 1, 0, 0, 1);
			Corner(0, Local.Y - R, 0, 1, 1, 0);
			Corner(Local.X - R, Local.Y - R, 1, 1, 0, 0);
		}
		Elements.PopClip();
		// Drawn after the clip is popped, so the outline's edge is not cut by it.
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, L + 7, Geometry.ToPaintGeometry(), FLinearColor::Transparent, R, true, Tint, Effects, Paint.Outline,
			Paint.OutlineWidth);
	});
}
