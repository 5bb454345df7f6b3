#include "SlateCairoRenderer.h"

#include "Fonts/FreeTypeFontMeasure.h"
#include "Logging/LogMacros.h"
#include "Rendering/DrawElements.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <cmath>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogRenderer, Log, All);

struct FSlateCairoRenderer::FImpl
{
	cairo_surface_t* Surface = nullptr;
	std::unordered_map<void*, cairo_font_face_t*> FontFaces;

	~FImpl()
	{
		if (Surface)
		{
			cairo_surface_destroy(Surface);
		}
		for (auto& [Face, CairoFace] : FontFaces)
		{
			cairo_font_face_destroy(CairoFace);
		}
	}

	cairo_font_face_t* FaceFor(void* FtFace)
	{
		auto It = FontFaces.find(FtFace);
		if (It != FontFaces.end())
		{
			return It->second;
		}
		cairo_font_face_t* Face = cairo_ft_font_face_create_for_ft_face(static_cast<FT_Face>(FtFace), FT_LOAD_NO_HINTING);
		FontFaces.emplace(FtFace, Face);
		return Face;
	}
};

namespace
{
struct FDeviceColor
{
	double R, G, B, A;
};

FDeviceColor ToDevice(FLinearColor C, ESlateDrawEffect Effects)
{
	if (EnumHasAnyFlags(Effects, ESlateDrawEffect::DisabledEffect))
	{
		// Disabled content: towards grey, half as opaque.
		const float Grey = 0.3f * C.R + 0.59f * C.G + 0.11f * C.B;
		C = FLinearColor(FMath::Lerp(C.R, Grey, 0.7f), FMath::Lerp(C.G, Grey, 0.7f), FMath::Lerp(C.B, Grey, 0.7f), C.A * 0.5f);
	}
	auto Encode = [](float V) { return double(FLinearColor::LinearTosRGB(FMath::Clamp(V, 0.f, 1.f))); };
	return {Encode(C.R), Encode(C.G), Encode(C.B), double(FMath::Clamp(C.A, 0.f, 1.f))};
}

void SetSource(cairo_t* Cr, const FDeviceColor& C) { cairo_set_source_rgba(Cr, C.R, C.G, C.B, C.A); }

void ApplyTransform(cairo_t* Cr, const FSlateRenderTransform& T)
{
	cairo_matrix_t M;
	cairo_matrix_init(&M, T.GetMatrix(0, 0), T.GetMatrix(0, 1), T.GetMatrix(1, 0), T.GetMatrix(1, 1), T.GetTranslation().X,
		T.GetTranslation().Y);
	cairo_set_matrix(Cr, &M);
}

/** A rounded rectangle path; radii are top-left, top-right, bottom-right, bottom-left, clamped to fit. */
void RoundedRect(cairo_t* Cr, double W, double H, FVector4 Radii)
{
	const double Max = std::min(W, H) * 0.5;
	for (int32 I = 0; I < 4; ++I)
	{
		Radii[I] = FMath::Clamp(Radii[I], 0.0, Max);
	}
	cairo_new_path(Cr);
	cairo_arc(Cr, W - Radii.Y, Radii.Y, Radii.Y, -M_PI / 2, 0);
	cairo_arc(Cr, W - Radii.Z, H - Radii.Z, Radii.Z, 0, M_PI / 2);
	cairo_arc(Cr, Radii.W, H - Radii.W, Radii.W, M_PI / 2, M_PI);
	cairo_arc(Cr, Radii.X, Radii.X, Radii.X, M_PI, 3 * M_PI / 2);
	cairo_close_path(Cr);
}

void DrawBox(cairo_t* Cr, const FSlateDrawElement& E)
{
	const FSlateBrush& Brush = E.GetBrush();
	const FVector2D Size = E.GetPaintGeometry().GetLocalSize();
	const FDeviceColor Fill = ToDevice(E.GetTint(), E.GetDrawEffects());
	switch (Brush.DrawAs)
	{
	case ESlateBrushDrawType::NoDrawType: return;
	case ESlateBrushDrawType::RoundedBox:
	{
		const FSlateBrushOutlineSettings& O = Brush.OutlineSettings;
		FVector4 Radii = O.CornerRadii;
		if (O.RoundingType == ESlateBrushRoundingType::HalfHeightRadius)
		{
			Radii = FVector4(Size.Y * 0.5);
		}
		RoundedRect(Cr, Size.X, Size.Y, Radii);
		SetSource(Cr, Fill);
		if (O.Width > 0.f && O.Color.IsColorSpecified() && O.Color.GetSpecifiedColor().A > 0.f)
		{
			cairo_fill_preserve(Cr);
			FLinearColor Outline = O.Color.GetSpecifiedColor();
			Outline.A *= E.GetTint().A;
			SetSource(Cr, ToDevice(Outline, E.GetDrawEffects()));
			cairo_set_line_width(Cr, O.Width);
			// The outline lies inside the box.
			cairo_new_path(Cr);
			cairo_save(Cr);
			cairo_translate(Cr, O.Width * 0.5, O.Width * 0.5);
			RoundedRect(Cr, FMath::Max(0.0, Size.X - O.Width), FMath::Max(0.0, Size.Y - O.Width),
				FVector4(FMath::Max(0.0, Radii.X - O.Width * 0.5), FMath::Max(0.0, Radii.Y - O.Width * 0.5),
					FMath::Max(0.0, Radii.Z - O.Width * 0.5), FMath::Max(0.0, Radii.W - O.Width * 0.5)));
			cairo_restore(Cr);
			cairo_stroke(Cr);
		}
		else
		{
			cairo_fill(Cr);
		}
		return;
	}
	case ESlateBrushDrawType::Border:
	{
		// A frame as wide as the brush's margins.
		const FMargin M = Brush.Margin;
		const double L = M.Left * Brush.ImageSize.X, T = M.Top * Brush.ImageSize.Y, R = M.Right * Brush.ImageSize.X, B = M.Bottom * Brush.ImageSize.Y;
		cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
		cairo_rectangle(Cr, 0, 0, Size.X, Size.Y);
		cairo_rectangle(Cr, L, T, FMath::Max(0.0, Size.X - L - R), FMath::Max(0.0, Size.Y - T - B));
		SetSource(Cr, Fill);
		cairo_fill(Cr);
		cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
		return;
	}
	default:
		cairo_rectangle(Cr, 0, 0, Size.X, Size.Y);
		SetSource(Cr, Fill);
		cairo_fill(Cr);
		return;
	}
}

void DrawGradient(cairo_t* Cr, const FSlateDrawElement& E)
{
	const FVector2D Size = E.GetPaintGeometry().GetLocalSize();
	const bool bAlongX = E.GetGradientOrientation() == Orient_Vertical;
	cairo_pattern_t* P = bAlongX ? cairo_pattern_create_linear(0, 0, Size.X, 0) : cairo_pattern_create_linear(0, 0, 0, Size.Y);
	const double Length = bAlongX ? Size.X : Size.Y;
	for (const FSlateGradientStop& S : E.GetGradientStops())
	{
		const FDeviceColor C = ToDevice(S.Color, E.GetDrawEffects());
		const double At = Length > 0.0 ? FMath::Clamp((bAlongX ? S.Position.X : S.Position.Y) / Length, 0.0, 1.0) : 0.0;
		cairo_pattern_add_color_stop_rgba(P, At, C.R, C.G, C.B, C.A);
	}
	RoundedRect(Cr, Size.X, Size.Y, E.GetCornerRadius());
	cairo_set_source(Cr, P);
	cairo_fill(Cr);
	cairo_pattern_destroy(P);
}

void DrawLines(cairo_t* Cr, const FSlateDrawElement& E)
{
	const TArray<FVector2D>& Points = E.GetPoints();
	if (Points.size() < 2)
	{
		return;
	}
	cairo_new_path(Cr);
	cairo_move_to(Cr, Points[0].X, Points[0].Y);
	for (size_t I = 1; I < Points.size(); ++I)
	{
		cairo_line_to(Cr, Points[I].X, Points[I].Y);
	}
	cairo_set_antialias(Cr, E.IsAntialiased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
	cairo_set_line_width(Cr, FMath::Max(0.5f, E.GetThickness()));
	cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
	cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
	SetSource(Cr, ToDevice(E.GetTint(), E.GetDrawEffects()));
	cairo_stroke(Cr);
	cairo_set_antialias(Cr, CAIRO_ANTIALIAS_DEFAULT);
}
} // namespace

TSharedPtr<FSlateCairoRenderer> FSlateCairoRenderer::Create()
{
	TSharedPtr<FSlateFontMeasure> Measure = FSlateFontMeasure::CreateFreeType();
	if (!Measure)
	{
		UE_LOG(LogRenderer, Warning, "The default UI font (fonts-roboto) was not found; the renderer is not available.");
		return nullptr;
	}
	return TSharedPtr<FSlateCairoRenderer>(new FSlateCairoRenderer(Measure));
}

FSlateCairoRenderer::FSlateCairoRenderer(TSharedRef<FSlateFontMeasure> InMeasure) : FSlateRenderer(InMeasure), Impl(std::make_unique<FImpl>()) {}

FSlateCairoRenderer::~FSlateCairoRenderer() = default;

void FSlateCairoRenderer::DrawWindow(const FSlateWindowElementList& Elements, int32 InWidth, int32 InHeight)
{
	InWidth = FMath::Clamp(InWidth, 1, 16384);
	InHeight = FMath::Clamp(InHeight, 1, 16384);
	if (!Impl->Surface || Width != InWidth || Height != InHeight)
	{
		if (Impl->Surface)
		{
			cairo_surface_destroy(Impl->Surface);
		}
		Impl->Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, InWidth, InHeight);
		Width = InWidth;
		Height = InHeight;
	}
	cairo_t* Cr = cairo_create(Impl->Surface);
	cairo_set_source_rgba(Cr, 0, 0, 0, 1);
	cairo_paint(Cr);
	const FFreeTypeFontMeasure& Fonts = static_cast<const FFreeTypeFontMeasure&>(*GetFontMeasureService());
	for (const FSlateDrawElement* E : Elements.GetSortedDrawElements())
	{
		cairo_save(Cr);
		if (const TOptional<FSlateRect>& Clip = E->GetClip())
		{
			cairo_rectangle(Cr, Clip->Left, Clip->Top, Clip->Right - Clip->Left, Clip->Bottom - Clip->Top);
			cairo_clip(Cr);
		}
		ApplyTransform(Cr, E->GetPaintGeometry().Transform);
		switch (E->GetElementType())
		{
		case EElementType::ET_Box: DrawBox(Cr, *E); break;
		case EElementType::ET_Gradient: DrawGradient(Cr, *E); break;
		case EElementType::ET_Lines: DrawLines(Cr, *E); break;
		case EElementType::ET_Text:
		{
			void* Face = Fonts.GetFace(E->GetFont(), 1.f);
			if (!Face || E->GetText().empty())
			{
				break;
			}
			float LineWidth = 0.f;
			const TArray<FShapedGlyph> Shaped = Fonts.ShapeLine(E->GetText(), E->GetFont(), 1.f, LineWidth);
			const float Ascender = Fonts.GetAscender(E->GetFont(), 1.f);
			TArray<cairo_glyph_t> Glyphs;
			Glyphs.reserve(Shaped.size());
			for (const FShapedGlyph& G : Shaped)
			{
				Glyphs.push_back({G.GlyphIndex, double(G.X), double(Ascender + G.Y)});
			}
			cairo_set_font_face(Cr, Impl->FaceFor(Face));
			cairo_set_font_size(Cr, double(E->GetFont().Size) * 96.0 / 72.0);
			SetSource(Cr, ToDevice(E->GetTint(), E->GetDrawEffects()));
			cairo_show_glyphs(Cr, Glyphs.data(), int(Glyphs.size()));
			break;
		}
		}
		cairo_restore(Cr);
	}
	cairo_destroy(Cr);
	cairo_surface_flush(Impl->Surface);
	++FrameCount;
}

FColor FSlateCairoRenderer::GetPixel(int32 X, int32 Y) const
{
	if (!Impl->Surface || X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		return FColor::Transparent;
	}
	const unsigned char* Data = cairo_image_surface_get_data(Impl->Surface);
	const int Stride = cairo_image_surface_get_stride(Impl->Surface);
	uint32 Pixel = 0;
	std::memcpy(&Pixel, Data + size_t(Y) * size_t(Stride) + size_t(X) * 4, 4);
	const uint8 A = uint8(Pixel >> 24);
	auto Unpremultiply = [A](uint32 V) { return A == 0 ? uint8(0) : uint8(FMath::Min(255u, (V * 255u + A / 2) / A)); };
	return FColor(Unpremultiply((Pixel >> 16) & 0xFF), Unpremultiply((Pixel >> 8) & 0xFF), Unpremultiply(Pixel & 0xFF), A);
}

bool FSlateCairoRenderer::SaveScreenshot(const FString& Filename) const
{
	if (!Impl->Surface)
	{
		UE_LOG(LogRenderer, Warning, "No frame was drawn; nothing to save to %s.", Filename.c_str());
		return false;
	}
	const cairo_status_t Status = cairo_surface_write_to_png(Impl->Surface, Filename.c_str());
	if (Status != CAIRO_STATUS_SUCCESS)
	{
		UE_LOG(LogRenderer, Warning, "Couldn't write the screenshot %s: %s.", Filename.c_str(), cairo_status_to_string(Status));
		return false;
	}
	return true;
}
