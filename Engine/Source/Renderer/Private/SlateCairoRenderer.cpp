/*
 * Draws a Slate window's element list into a cairo image in memory, which can then be read by the
 * pixel or saved as a PNG. DrawWindow clears the image, lets the world painter fill it when the
 * elements are the game window's, paints the sorted elements on top, each with its own clip and
 * transform, and filters the finished pixels for colour vision. Cairo calls alternate with direct
 * access to the pixel memory, so the surface is flushed before such access and marked dirty after
 * a write. Tinted textures are kept from frame to frame while in use; font faces are kept for the
 * process.
 */
#include "SlateCairoRenderer.h"

#include "ColorVisionFilter.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture.h"
#include "Fonts/FreeTypeFontMeasure.h"
#include "Logging/LogMacros.h"
#include "Rendering/DrawElements.h"
#include "TextureResource.h"
#include "UObject/Object.h"
#include "Widgets/SViewport.h"
#include "Widgets/SWindow.h"
#include "WorldPicture.h"

#include <cairo-ft.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

DEFINE_LOG_CATEGORY_STATIC(LogRenderer, Log, All);

namespace
{
/**
 * Cairo's own FreeType faces, one per font file and face. Cairo sizes the faces it draws
 * with, so the measurer's faces (which HarfBuzz reads) are never handed to it. Cairo keeps
 * font faces in caches of its own past any renderer, so these live for the process.
 */
class FCairoFaceStore
{
public:
	static FCairoFaceStore& Get()
	{
		// Allocated and not deleted, so no destructor at exit frees the FreeType library under
		// faces that cairo still caches.
		static FCairoFaceStore* Store = new FCairoFaceStore();
		return *Store;
	}
	/** The cairo face for the file and face index of a measurer face; null when it does not load. */
	cairo_font_face_t* Find(void* MeasurerFace)
	{
		const FT_Face Source = static_cast<FT_Face>(MeasurerFace);
		// The font file's path is taken from the face's own stream. Without a path, or when
		// FreeType did not start, there is nothing to open again and the caller gets null.
		if (!Source || !Library || !Source->stream || !Source->stream->pathname.pointer)
		{
			return nullptr;
		}
		// Held over both lookup and loading, so two threads asking for the same face cannot load
		// it twice.
		const std::lock_guard<std::mutex> Lock(Mutex);
		const auto Key = std::make_pair(FString(static_cast<const char*>(Source->stream->pathname.pointer)), int32(Source->face_index));
		auto It = Faces.find(Key);
		if (It != Faces.end())
		{
			return It->second;
		}
		FT_Face Face = nullptr;
		cairo_font_face_t* CairoFace = nullptr;
		if (FT_New_Face(Library, Key.first.c_str(), Key.second, &Face) == 0)
		{
			CairoFace = cairo_ft_font_face_create_for_ft_face(Face, FT_LOAD_NO_HINTING);
		}
		// A failed load is stored as null too, so a font that cannot be opened is tried once and
		// not again for each run of text.
		Faces.emplace(Key, CairoFace);
		return CairoFace;
	}

private:
	FCairoFaceStore()
	{
		if (FT_Init_FreeType(&Library) != 0)
		{
			Library = nullptr;
		}
	}
	FT_Library Library = nullptr;
	std::map<std::pair<FString, int32>, cairo_font_face_t*> Faces;
	std::mutex Mutex;
};

// Colour as cairo takes it: sRGB-encoded channels from 0 to 1, not multiplied by alpha.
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
		// Mixed while still linear. Opaque pure red has a grey of 0.3, so red becomes 1 + (0.3 -
		// 1) * 0.7 = 0.51, green and blue 0.21, and alpha 0.5.
		C = FLinearColor(FMath::Lerp(C.R, Grey, 0.7f), FMath::Lerp(C.G, Grey, 0.7f), FMath::Lerp(C.B, Grey, 0.7f), C.A * 0.5f);
	}
	// Channels are clamped before encoding because tints may exceed 1. Alpha is a coverage and not
	// a light level, so it is clamped but not encoded.
	auto Encode = [](float V) { return double(FLinearColor::LinearTosRGB(FMath::Clamp(V, 0.f, 1.f))); };
	return {Encode(C.R), Encode(C.G), Encode(C.B), double(FMath::Clamp(C.A, 0.f, 1.f))};
}

void SetSource(cairo_t* Cr, const FDeviceColor& C) { cairo_set_source_rgba(Cr, C.R, C.G, C.B, C.A); }

void ApplyTransform(cairo_t* Cr, const FSlateRenderTransform& T)
{
	cairo_matrix_t M;
	// Cairo wants xx, yx, xy, yy, that is, where the X axis goes and then where the Y axis goes.
	// The transform's rows hold just that, so they are passed row by row.
	cairo_matrix_init(&M, T.GetMatrix(0, 0), T.GetMatrix(0, 1), T.GetMatrix(1, 0), T.GetMatrix(1, 1), T.GetTranslation().X,
		T.GetTranslation().Y);
	// Replaces the current matrix instead of adding to it. A clip set earlier is not moved by
	// this, as cairo keeps clips in device space.
	cairo_set_matrix(Cr, &M);
}

/** A rounded rectangle path at (X, Y); radii are top-left, top-right, bottom-right, bottom-left, clamped to fit. */
void RoundedRect(cairo_t* Cr, double W, double H, FVector4 Radii, double X = 0.0, double Y = 0.0)
{
	const double Max = std::min(W, H) * 0.5;
	for (int32 I = 0; I < 4; ++I)
	{
		// A 100 x 30 box allows at most 15, so a radius of 20 becomes 15 and opposite arcs meet
		// without crossing. The inner maximum keeps the upper bound from going below 0 for a
		// negative size.
		Radii[I] = FMath::Clamp(Radii[I], 0.0, FMath::Max(0.0, Max));
	}
	cairo_new_path(Cr);
	// The arcs go clockwise from the top-right corner, and cairo joins each to the next with a
	// straight line, which forms the sides. The top-left radius, the first component, is therefore
	// used last.
	cairo_arc(Cr, X + W - Radii.Y, Y + Radii.Y, Radii.Y, -M_PI / 2, 0);
	cairo_arc(Cr, X + W - Radii.Z, Y + H - Radii.Z, Radii.Z, 0, M_PI / 2);
	cairo_arc(Cr, X + Radii.W, Y + H - Radii.W, Radii.W, M_PI / 2, M_PI);
	cairo_arc(Cr, X + Radii.X, Y + Radii.X, Radii.X, M_PI, 3 * M_PI / 2);
	cairo_close_path(Cr);
}

/** A texture's pixels times a tint, as a cairo image (premultiplied, sRGB-encoded like the frame). */
struct FTintedTexture
{
	// Copies of this struct share the pointer and none of them frees it. The cache in FImpl
	// destroys the surface when it drops the entry.
	cairo_surface_t* Surface = nullptr;
	cairo_filter_t Filter = CAIRO_FILTER_BILINEAR;
	cairo_extend_t Extend = CAIRO_EXTEND_PAD;
	int32 Width = 0;
	int32 Height = 0;
	int32 LastUsedFrame = 0;
};

cairo_surface_t* MakeTintedSurface(const FTextureResource& Resource, const FLinearColor& Tint, ESlateDrawEffect Effects)
{
	const int32 W = int32(Resource.GetSizeX());
	const int32 H = int32(Resource.GetSizeY());
	cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
	{
		// Cairo reports failure through an error surface and not through null, hence the status
		// check; that object is released like a real one.
		cairo_surface_destroy(Surface);
		return nullptr;
	}
	cairo_surface_flush(Surface);
	unsigned char* Data = cairo_image_surface_get_data(Surface);
	const int Stride = cairo_image_surface_get_stride(Surface);
	for (int32 Y = 0; Y < H; ++Y)
	{
		uint32* Row = reinterpret_cast<uint32*>(Data + size_t(Y) * size_t(Stride));
		for (int32 X = 0; X < W; ++X)
		{
			// The tint is multiplied in linear light and encoded afterwards, the same path a plain
			// tinted fill takes.
			const FDeviceColor C = ToDevice(Resource.GetLinearPixel(X, Y) * Tint, Effects);
			auto Byte = [](double V) { return uint32(FMath::Clamp(int32(std::lround(V * 255.0)), 0, 255)); };
			// Colours are stored multiplied by alpha, as ARGB32 requires. White at alpha 0.5 gives
			// 127.5, rounded to 128, in all four bytes.
			Row[X] = (Byte(C.A) << 24) | (Byte(C.R * C.A) << 16) | (Byte(C.G * C.A) << 8) | Byte(C.B * C.A);
		}
	}
	cairo_surface_mark_dirty(Surface);
	return Surface;
}

/** Fills the local rectangle with the part Src (in texels) of the texture. */
void FillPiece(cairo_t* Cr, const FTintedTexture& T, double X0, double Y0, double X1, double Y1, double U0, double V0, double U1, double V1)
{
	// Skips empty pieces, such as the slices of a zero margin, and so keeps the divisions below
	// from dividing by zero.
	if (X1 - X0 <= 1e-6 || Y1 - Y0 <= 1e-6)
	{
		return;
	}
	// A zero-wide source (a stretched middle of 0.5 margins) samples the line it sits on.
	auto Widen = [](double& A, double& B) {
		if (std::abs(B - A) < 1e-4)
		{
			// Some width is needed because a scale of zero would give a pattern matrix that cannot
			// be inverted, which cairo treats as an error.
			B = A + 1e-4;
		}
	};
	Widen(U0, U1);
	Widen(V0, V1);
	cairo_pattern_t* P = cairo_pattern_create_for_surface(T.Surface);
	cairo_pattern_set_filter(P, T.Filter);
	cairo_pattern_set_extend(P, T.Extend);
	cairo_matrix_t M;
	const double Sx = (U1 - U0) / (X1 - X0);
	const double Sy = (V1 - V0) / (Y1 - Y0);
	// A pattern matrix maps from the drawing to the texture and not the other way round. With 50
	// texels over a box 200 wide Sx is 0.25, so the point 100 in from X0 samples texel U0 + 25.
	cairo_matrix_init(&M, Sx, 0, 0, Sy, U0 - X0 * Sx, V0 - Y0 * Sy);
	cairo_pattern_set_matrix(P, &M);
	cairo_set_source(Cr, P);
	cairo_rectangle(Cr, X0, Y0, X1 - X0, Y1 - Y0);
	cairo_fill(Cr);
	cairo_pattern_destroy(P);
}

/** A nine-slice box (Box), or its frame without the middle (Border). */
void DrawNineSlice(cairo_t* Cr, const FTintedTexture& T, const FSlateBrush& Brush, const FVector2D& Size, bool bMiddle)
{
	const FMargin& M = Brush.Margin;
	// Margins are fractions of the image. Corners measure their share of ImageSize on the box and
	// their share of the real texture in texels, so the two sizes may differ.
	double L = M.Left * Brush.ImageSize.X, R = M.Right * Brush.ImageSize.X;
	double Top = M.Top * Brush.ImageSize.Y, B = M.Bottom * Brush.ImageSize.Y;
	// Margins wider than the box shrink together.
	if (L + R > Size.X && L + R > 0.0)
	{
		// With margins of 0.25 on a 64-wide image both sides want 16. A box 20 wide scales them by
		// 20 / 32 to 10 each, which leaves a middle of no width that FillPiece skips. The texel
		// ranges are not cut, so whole corners are squeezed.
		const double K = Size.X / (L + R);
		L *= K;
		R *= K;
	}
	if (Top + B > Size.Y && Top + B > 0.0)
	{
		const double K = Size.Y / (Top + B);
		Top *= K;
		B *= K;
	}
	const double Xs[4] = {0.0, L, Size.X - R, Size.X};
	const double Ys[4] = {0.0, Top, Size.Y - B, Size.Y};
	const double Us[4] = {0.0, M.Left * T.Width, T.Width - M.Right * T.Width, double(T.Width)};
	const double Vs[4] = {0.0, M.Top * T.Height, T.Height - M.Bottom * T.Height, double(T.Height)};
	// Pieces meet exactly on pixel centres: without antialiasing no seam shows between them.
	cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
	for (int32 Row = 0; Row < 3; ++Row)
	{
		for (int32 Col = 0; Col < 3; ++Col)
		{
			if (!bMiddle && Row == 1 && Col == 1)
			{
				continue;
			}
			FillPiece(Cr, T, Xs[Col], Ys[Row], Xs[Col + 1], Ys[Row + 1], Us[Col], Vs[Row], Us[Col + 1], Vs[Row + 1]);
		}
	}
	cairo_set_antialias(Cr, CAIRO_ANTIALIAS_DEFAULT);
}

/** Box sizes whose three passes approximate a Gaussian of deviation Sigma. */
void BoxesForGauss(double Sigma, int32 (&OutRadii)[3])
{
	// A box of odd width w has the variance (w * w - 1) / 12. Three boxes of this ideal width
	// together have the variance Sigma squared; as it is seldom an odd whole number, the odd
	// widths on either side of it are mixed.
	const double Ideal = std::sqrt(12.0 * Sigma * Sigma / 3.0 + 1.0);
	int32 Lower = int32(std::floor(Ideal));
	if (Lower % 2 == 0)
	{
		--Lower;
	}
	const int32 Upper = Lower + 2;
	// The number of passes that use the narrower box. For Sigma 2 the ideal width is 4.12, so the
	// widths are 3 and 5; this gives 1.5, rounded to 2, and the radii are 1, 1 and 2.
	const double MIdeal = (12.0 * Sigma * Sigma - 3.0 * Lower * Lower - 12.0 * Lower - 9.0) / (-4.0 * Lower - 4.0);
	const int32 M = int32(std::lround(MIdeal));
	for (int32 I = 0; I < 3; ++I)
	{
		OutRadii[I] = ((I < M ? Lower : Upper) - 1) / 2;
	}
}

/** One box pass along rows (Step 1) or columns (Step = row length) of a premultiplied ARGB buffer; edges repeat. */
void BoxPass(TArray<uint32>& Pixels, int32 Lines, int32 Length, int32 LineStride, int32 Step, int32 Radius, TArray<uint32>& Scratch)
{
	if (Radius <= 0 || Length <= 0)
	{
		return;
	}
	Scratch.resize(size_t(Length));
	const int32 Window = 2 * Radius + 1;
	for (int32 Line = 0; Line < Lines; ++Line)
	{
		uint32* Base = Pixels.data() + size_t(Line) * size_t(LineStride);
		auto At = [&](int32 I) { return Base[size_t(FMath::Clamp(I, 0, Length - 1)) * size_t(Step)]; };
		// Running sums per channel over the window. Moving on by a pixel adds one and removes one,
		// so the cost does not grow with the radius.
		int64 Sum[4] = {0, 0, 0, 0};
		for (int32 I = -Radius; I <= Radius; ++I)
		{
			const uint32 P = At(I);
			for (int32 C = 0; C < 4; ++C)
			{
				Sum[C] += (P >> (8 * C)) & 0xFF;
			}
		}
		for (int32 I = 0; I < Length; ++I)
		{
			uint32 Out = 0;
			for (int32 C = 0; C < 4; ++C)
			{
				// Half the window is added to round to the nearest value; plain truncation would
				// darken the picture a little with each pass.
				Out |= uint32((Sum[C] + Window / 2) / Window) << (8 * C);
			}
			// Results wait in Scratch because At still has to read the original pixels behind the
			// current one, to take them out of the sums.
			Scratch[size_t(I)] = Out;
			const uint32 Add = At(I + Radius + 1);
			// With radius 2 at pixel 5 the window is 3..7. For pixel 6 it becomes 4..8, so 8 comes
			// in and 3 goes out.
			const uint32 Remove = At(I - Radius);
			for (int32 C = 0; C < 4; ++C)
			{
				Sum[C] += int64((Add >> (8 * C)) & 0xFF) - int64((Remove >> (8 * C)) & 0xFF);
			}
		}
		for (int32 I = 0; I < Length; ++I)
		{
			Base[size_t(I) * size_t(Step)] = Scratch[size_t(I)];
		}
	}
}

void DrawGradient(cairo_t* Cr, const FSlateDrawElement& E)
{
	const FVector2D Size = E.GetPaintGeometry().GetLocalSize();
	// Orient_Vertical spreads the stops from left to right, so the bands of equal colour stand
	// upright.
	const bool bAlongX = E.GetGradientOrientation() == Orient_Vertical;
	cairo_pattern_t* P = bAlongX ? cairo_pattern_create_linear(0, 0, Size.X, 0) : cairo_pattern_create_linear(0, 0, 0, Size.Y);
	const double Length = bAlongX ? Size.X : Size.Y;
	for (const FSlateGradientStop& S : E.GetGradientStops())
	{
		const FDeviceColor C = ToDevice(S.Color, E.GetDrawEffects());
		// Stops are placed in local units while cairo wants a share of the length: 50 on a box 200
		// wide is 0.25. A box of no length puts them all at 0.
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
	// The thickness is in window pixels, whatever the geometry's scale, as the engine draws lines.
	double Width = FMath::Max(0.5f, E.GetThickness()), Across = 0.0;
	// The current matrix would scale the stroke, so the width is first taken back to local units:
	// at scale 2 a thickness of 3 becomes 1.5 and is drawn as 3. Under rotation the result is
	// spread over both components, hence the length of the vector below.
	cairo_device_to_user_distance(Cr, &Width, &Across);
	cairo_set_line_width(Cr, std::sqrt(Width * Width + Across * Across));
	cairo_set_line_cap(Cr, CAIRO_LINE_CAP_ROUND);
	cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
	SetSource(Cr, ToDevice(E.GetTint(), E.GetDrawEffects()));
	cairo_stroke(Cr);
	cairo_set_antialias(Cr, CAIRO_ANTIALIAS_DEFAULT);
}

/** The shaped glyphs of the line, each run of one face drawn with that face. */
void DrawText(cairo_t* Cr, const FFreeTypeFontMeasure& Fonts, const FSlateDrawElement& E)
{
	if (E.GetText().empty())
	{
		return;
	}
	float LineWidth = 0.f;
	// Shaped at scale 1, because the element's transform already scales what is drawn.
	const TArray<FShapedGlyph> Shaped = Fonts.ShapeLine(E.GetText(), E.GetFont(), 1.f, LineWidth);
	const double Ascender = Fonts.GetAscender(E.GetFont(), 1.f);
	SetSource(Cr, ToDevice(E.GetTint(), E.GetDrawEffects()));
	TArray<cairo_glyph_t> Run;
	for (size_t I = 0; I < Shaped.size();)
	{
		size_t J = I;
		Run.clear();
		while (J < Shaped.size() && Shaped[J].Face == Shaped[I].Face && Shaped[J].PixelSize == Shaped[I].PixelSize)
		{
			// Cairo places a glyph by its origin on the baseline, while the element starts at the
			// top of the line; adding the ascender moves from one to the other.
			Run.push_back({Shaped[J].GlyphIndex, double(Shaped[J].X), Ascender + double(Shaped[J].Y)});
			++J;
		}
		// A run whose face cannot be loaded is left out. The others stay in place, since each
		// glyph carries its own position.
		if (cairo_font_face_t* Face = FCairoFaceStore::Get().Find(Shaped[I].Face))
		{
			cairo_set_font_face(Cr, Face);
			cairo_set_font_size(Cr, double(Shaped[I].PixelSize));
			cairo_show_glyphs(Cr, Run.data(), int(Run.size()));
		}
		I = J;
	}
}
} // namespace

// State kept between frames. It owns the frame's surface and the cached texture surfaces, and its
// destructor releases both.
struct FSlateCairoRenderer::FImpl
{
	cairo_surface_t* Surface = nullptr;
	/** Tinted copies of textures by resource serial, tint and effects; dropped when a frame did not use them. */
	std::map<std::tuple<uint64, float, float, float, float, uint8>, FTintedTexture> Textures;
	// Raised at the start of DrawWindow. Textures used in the frame are stamped with it, so an
	// older stamp means unused.
	int32 Frame = 0;
	NorvaWorldPicture::FPainter World;
	/** The game's viewport widget, kept painting every frame while the world is drawn under it. */
	TWeakPtr<SWidget> RepaintedViewport;

	~FImpl()
	{
		// The widget may be gone by now, hence the weak pointer. If it still lives, the forced
		// repainting is switched off again.
		if (TSharedPtr<SWidget> Viewport = RepaintedViewport.Pin())
		{
			Viewport->ForceVolatile(false);
		}
		if (Surface)
		{
			cairo_surface_destroy(Surface);
		}
		for (auto& [Key, T] : Textures)
		{
			cairo_surface_destroy(T.Surface);
		}
	}

	/** The texture of a brush tinted for one element; null when the brush has none or it has no resource. */
	const FTintedTexture* TextureFor(const FSlateBrush& Brush, const FLinearColor& Tint, ESlateDrawEffect Effects)
	{
		const UTexture* Texture = Cast<UTexture>(Brush.GetResourceObject());
		const FTextureResource* Resource = Texture ? Texture->GetResource() : nullptr;
		if (!Resource)
		{
			return nullptr;
		}
		// The tint and the effects are baked into the pixels, so each combination is an entry of
		// its own. A texture whose tint changes from frame to frame is therefore tinted anew each
		// time.
		const auto Key = std::make_tuple(Resource->GetSerial(), Tint.R, Tint.G, Tint.B, Tint.A, uint8(Effects));
		auto It = Textures.find(Key);
		if (It == Textures.end())
		{
			FTintedTexture T;
			T.Surface = MakeTintedSurface(*Resource, Tint, Effects);
			if (!T.Surface)
			{
				return nullptr;
			}
			T.Width = int32(Resource->GetSizeX());
			T.Height = int32(Resource->GetSizeY());
			T.Filter = Resource->GetFilter() == TF_Nearest ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
			// A cairo pattern has one extend mode for both directions, so the X address mode
			// decides for Y as well.
			T.Extend = Resource->GetAddressX() == TA_Wrap ? CAIRO_EXTEND_REPEAT
				: Resource->GetAddressX() == TA_Mirror    ? CAIRO_EXTEND_REFLECT
														  : CAIRO_EXTEND_PAD;
			It = Textures.emplace(Key, T).first;
		}
		It->second.LastUsedFrame = Frame;
		// Map entries do not move when others are added, so the pointer holds until
		// DropUnusedTextures erases the entry.
		return &It->second;
	}

	void DropUnusedTextures()
	{
		for (auto It = Textures.begin(); It != Textures.end();)
		{
			if (It->second.LastUsedFrame != Frame)
			{
				cairo_surface_destroy(It->second.Surface);
				It = Textures.erase(It);
			}
			else
			{
				++It;
			}
		}
	}

	/** The world under the game window's UI, when these elements are the game window's. */
	void DrawWorld(const FSlateWindowElementList& Elements);
	void DrawBox(cairo_t* Cr, const FSlateDrawElement& E);
	void DrawBlur(cairo_t* Cr, const FSlateDrawElement& E);
};

void FSlateCairoRenderer::FImpl::DrawWorld(const FSlateWindowElementList& Elements)
{
	UGameViewportClient* Client = GEngine ? GEngine->GameViewport.Get() : nullptr;
	const TSharedPtr<SWindow> GameWindow = Client ? Client->GetWindow() : nullptr;
	// The game window is recognised by the address of its element list, so a caller must pass the
	// window's own list and not a copy to have the world drawn.
	if (!GameWindow || &GameWindow->GetElementList() != &Elements)
	{
		return;
	}
	// The painter writes straight into the image memory, so drawing that cairo still holds back,
	// such as the clear to black, must land first.
	cairo_surface_flush(Surface);
	const NorvaWorldPicture::FTarget Target{cairo_image_surface_get_data(Surface), cairo_image_surface_get_width(Surface),
		cairo_image_surface_get_height(Surface), cairo_image_surface_get_stride(Surface)};
	if (!World.DrawViewport(*Client, Target))
	{
		return;
	}
	cairo_surface_mark_dirty(Surface);
	// The engine draws its game view every frame; so the picture follows the camera, the
	// viewport repaints every frame while a world is drawn under it, not only when the UI changes.
	if (TSharedPtr<SViewport> Viewport = Client->GetGameViewportWidget(); Viewport && !Viewport->IsVolatile())
	{
		Viewport->ForceVolatile(true);
		// Remembered only when the switch was made here, so the destructor does not undo a
		// volatility that was set elsewhere.
		RepaintedViewport = Viewport;
	}
}

void FSlateCairoRenderer::FImpl::DrawBox(cairo_t* Cr, const FSlateDrawElement& E)
{
	const FSlateBrush& Brush = E.GetBrush();
	const FVector2D Size = E.GetPaintGeometry().GetLocalSize();
	if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType)
	{
		return;
	}
	const FTintedTexture* Texture = nullptr;
	if (Brush.GetResourceObject() && Cast<UTexture>(Brush.GetResourceObject()))
	{
		Texture = TextureFor(Brush, E.GetTint(), E.GetDrawEffects());
		if (!Texture)
		{
			return; // a texture whose pixels never reached a resource draws nothing
		}
	}
	// The part of the texture that covers the whole box (Image and RoundedBox).
	const FBox2f& UV = Brush.GetUVRegion();
	const double U0 = UV.bIsValid ? UV.Min.X : 0.0, V0 = UV.bIsValid ? UV.Min.Y : 0.0;
	const double U1 = UV.bIsValid ? UV.Max.X : 1.0, V1 = UV.bIsValid ? UV.Max.Y : 1.0;
	// Used by the branches without a texture; for a texture, the tint is already in its pixels.
	const FDeviceColor Fill = ToDevice(E.GetTint(), E.GetDrawEffects());
	switch (Brush.DrawAs)
	{
	case ESlateBrushDrawType::RoundedBox:
	{
		const FSlateBrushOutlineSettings& O = Brush.OutlineSettings;
		FVector4 Radii = O.CornerRadii;
		if (O.RoundingType == ESlateBrushRoundingType::HalfHeightRadius)
		{
			// Half the height gives fully round ends. On a box taller than it is wide RoundedRect
			// brings this down to half the width.
			Radii = FVector4(Size.Y * 0.5);
		}
		if (Texture)
		{
			// Saving and restoring confines the clip to the texture, so the outline below is not
			// cut by it.
			cairo_save(Cr);
			RoundedRect(Cr, Size.X, Size.Y, Radii);
			cairo_clip(Cr);
			FillPiece(Cr, *Texture, 0, 0, Size.X, Size.Y, U0 * Texture->Width, V0 * Texture->Height, U1 * Texture->Width,
				V1 * Texture->Height);
			cairo_restore(Cr);
		}
		else
		{
			RoundedRect(Cr, Size.X, Size.Y, Radii);
			SetSource(Cr, Fill);
			cairo_fill(Cr);
		}
		if (O.Width > 0.f && O.Color.IsColorSpecified() && O.Color.GetSpecifiedColor().A > 0.f)
		{
			// The outline keeps its own colour: a box with a transparent fill still draws it, as the engine's.
			SetSource(Cr, ToDevice(O.Color.GetSpecifiedColor(), E.GetDrawEffects()));
			cairo_set_line_width(Cr, O.Width);
			// The outline lies inside the box.
			const double Half = O.Width * 0.5;
			// A stroke lies half on each side of its path. For a width of 4 the path is moved in
			// by 2 and is 4 smaller in each direction, so the line covers the outer 4 units of the
			// box; radii 2 smaller keep the corners concentric.
			RoundedRect(Cr, FMath::Max(0.0, Size.X - O.Width), FMath::Max(0.0, Size.Y - O.Width),
				FVector4(FMath::Max(0.0, Radii.X - Half), FMath::Max(0.0, Radii.Y - Half), FMath::Max(0.0, Radii.Z - Half),
					FMath::Max(0.0, Radii.W - Half)),
				Half, Half);
			cairo_stroke(Cr);
		}
		return;
	}
	case ESlateBrushDrawType::Box:
	case ESlateBrushDrawType::Border:
	{
		const bool bMiddle = Brush.DrawAs == ESlateBrushDrawType::Box;
		if (Texture)
		{
			// The slices come from the whole texture and the brush's margins; the UV region is not
			// used here.
			DrawNineSlice(Cr, *Texture, Brush, Size, bMiddle);
			return;
		}
		if (bMiddle)
		{
			cairo_rectangle(Cr, 0, 0, Size.X, Size.Y);
			SetSource(Cr, Fill);
			cairo_fill(Cr);
			return;
		}
		// A frame as wide as the brush's margins.
		const FMargin M = Brush.Margin;
		const double L = M.Left * Brush.ImageSize.X, T = M.Top * Brush.ImageSize.Y, R = M.Right * Brush.ImageSize.X,
					 B = M.Bottom * Brush.ImageSize.Y;
		// Under the even-odd rule the inner rectangle, enclosed twice, stays empty. With 10 on
		// each side a 100 x 60 box has a hole of 80 x 40; margins that use up the box leave no
		// hole, and it is filled completely.
		cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_EVEN_ODD);
		cairo_rectangle(Cr, 0, 0, Size.X, Size.Y);
		cairo_rectangle(Cr, L, T, FMath::Max(0.0, Size.X - L - R), FMath::Max(0.0, Size.Y - T - B));
		SetSource(Cr, Fill);
		cairo_fill(Cr);
		cairo_set_fill_rule(Cr, CAIRO_FILL_RULE_WINDING);
		return;
	}
	default:
		if (Texture)
		{
			FillPiece(Cr, *Texture, 0, 0, Size.X, Size.Y, U0 * Texture->Width, V0 * Texture->Height, U1 * Texture->Width,
				V1 * Texture->Height);
			return;
		}
		// No texture (or a resource that is not one, such as a material): the tint alone.
		cairo_rectangle(Cr, 0, 0, Size.X, Size.Y);
		SetSource(Cr, Fill);
		cairo_fill(Cr);
		return;
	}
}

void FSlateCairoRenderer::FImpl::DrawBlur(cairo_t* Cr, const FSlateDrawElement& E)
{
	const FVector4& Params = E.GetPostProcessParams();
	// Params.X is the full kernel width in pixels: 29 reaches 14 to either side. The deviation is
	// held to half of that, here 7, so the bell has mostly faded out where the kernel ends.
	const int32 Reach = FMath::Max(0, (int32(Params.X) - 1) / 2);
	const double Sigma = FMath::Min(Params.Y, double(Reach) / 2.0);
	if (!(Sigma > 0.0) || Reach < 1)
	{
		return;
	}
	const int32 SurfaceW = cairo_image_surface_get_width(Surface);
	const int32 SurfaceH = cairo_image_surface_get_height(Surface);
	FSlateRect Bounds = E.GetRenderBoundingRect();
	if (const TOptional<FSlateRect>& Clip = E.GetClip())
	{
		Bounds = Bounds.IntersectionWith(*Clip);
	}
	// Rounded outwards, so pixels the area touches only in part are included, and then held inside
	// the surface.
	const int32 X0 = FMath::Max(0, FMath::FloorToInt(Bounds.Left)), Y0 = FMath::Max(0, FMath::FloorToInt(Bounds.Top));
	const int32 X1 = FMath::Min(SurfaceW, FMath::CeilToInt(Bounds.Right)), Y1 = FMath::Min(SurfaceH, FMath::CeilToInt(Bounds.Bottom));
	if (X1 <= X0 || Y1 <= Y0)
	{
		return;
	}
	// Blur a margin around the area too, so its edges take in what lies just outside.
	const int32 SX0 = FMath::Max(0, X0 - Reach), SY0 = FMath::Max(0, Y0 - Reach);
	// At the surface's edge the margin is cut short, and BoxPass repeats the outermost pixel
	// instead.
	const int32 SX1 = FMath::Min(SurfaceW, X1 + Reach), SY1 = FMath::Min(SurfaceH, Y1 + Reach);
	const int32 W = SX1 - SX0, H = SY1 - SY0;
	cairo_surface_flush(Surface);
	const unsigned char* Data = cairo_image_surface_get_data(Surface);
	const int Stride = cairo_image_surface_get_stride(Surface);
	TArray<uint32> Pixels(size_t(W) * size_t(H));
	for (int32 Y = 0; Y < H; ++Y)
	{
		std::memcpy(Pixels.data() + size_t(Y) * size_t(W), Data + size_t(SY0 + Y) * size_t(Stride) + size_t(SX0) * 4, size_t(W) * 4);
	}
	int32 Radii[3];
	BoxesForGauss(Sigma, Radii);
	TArray<uint32> Scratch;
	for (int32 Radius : Radii)
	{
		// First H rows of W neighbouring pixels, then W columns whose pixels lie W apart; the
		// counts and strides swap places between the two calls.
		BoxPass(Pixels, H, W, W, 1, Radius, Scratch);
		BoxPass(Pixels, W, H, 1, W, Radius, Scratch);
	}
	// Cairo uses the memory of Pixels directly and makes no copy, so this surface has to be
	// destroyed before the array goes out of scope.
	cairo_surface_t* Blurred = cairo_image_surface_create_for_data(
		reinterpret_cast<unsigned char*>(Pixels.data()), CAIRO_FORMAT_ARGB32, W, H, W * 4);
	cairo_save(Cr);
	// The element's shape (with its corner radius) in its own space, then the pixels in window space.
	RoundedRect(Cr, E.GetPaintGeometry().GetLocalSize().X, E.GetPaintGeometry().GetLocalSize().Y, E.GetCornerRadius());
	cairo_clip(Cr);
	// The clip made in the element's space stays where it is when the matrix is reset; from here
	// on coordinates are window pixels.
	cairo_identity_matrix(Cr);
	cairo_rectangle(Cr, X0, Y0, X1 - X0, Y1 - Y0);
	cairo_clip(Cr);
	// The offset puts the copy back exactly where it was read, margin included; the clip hides the
	// margin.
	cairo_set_source_surface(Cr, Blurred, SX0, SY0);
	// Replaces the sharp pixels instead of blending over them.
	cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
	cairo_paint(Cr);
	cairo_restore(Cr);
	cairo_surface_destroy(Blurred);
}

TSharedPtr<FSlateCairoRenderer> FSlateCairoRenderer::Create()
{
	// Without the font there is no renderer at all, so callers have to test the result for null.
	TSharedPtr<FSlateFontMeasure> Measure = FSlateFontMeasure::CreateFreeType();
	if (!Measure)
	{
		UE_LOG(LogRenderer, Warning, "The default UI font (fonts-roboto) was not found; the renderer is not available.");
		return nullptr;
	}
	return TSharedPtr<FSlateCairoRenderer>(new FSlateCairoRenderer(Measure));
}

FSlateCairoRenderer::FSlateCairoRenderer(TSharedRef<FSlateFontMeasure> InMeasure) : FSlateRenderer(InMeasure), Impl(std::make_unique<FImpl>()) {}

// Defined here because deleting Impl needs the full definition of FImpl.
FSlateCairoRenderer::~FSlateCairoRenderer() = default;

void FSlateCairoRenderer::DrawWindow(const FSlateWindowElementList& Elements, int32 InWidth, int32 InHeight)
{
	// A window of no size still gets a 1 x 1 image, so the surface is not created empty.
	InWidth = FMath::Clamp(InWidth, 1, 16384);
	InHeight = FMath::Clamp(InHeight, 1, 16384);
	// The surface is reused while the size stays the same; Width and Height record its size for
	// this test and for GetPixel.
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
	++Impl->Frame;
	cairo_t* Cr = cairo_create(Impl->Surface);
	// Opaque black covers what the last frame left in the reused surface.
	cairo_set_source_rgba(Cr, 0, 0, 0, 1);
	cairo_paint(Cr);
	Impl->DrawWorld(Elements);
	// The cast relies on Create, which hands the constructor a measure made by CreateFreeType.
	const FFreeTypeFontMeasure& Fonts = static_cast<const FFreeTypeFontMeasure&>(*GetFontMeasureService());
	for (const FSlateDrawElement* E : Elements.GetSortedDrawElements())
	{
		cairo_save(Cr);
		if (const TOptional<FSlateRect>& Clip = E->GetClip())
		{
			// The clip is in window pixels, so it has to be set before the element's transform
			// takes effect.
			cairo_rectangle(Cr, Clip->Left, Clip->Top, Clip->Right - Clip->Left, Clip->Bottom - Clip->Top);
			cairo_clip(Cr);
		}
		ApplyTransform(Cr, E->GetPaintGeometry().Transform);
		switch (E->GetElementType())
		{
		case EElementType::ET_Box: Impl->DrawBox(Cr, *E); break;
		case EElementType::ET_Gradient: DrawGradient(Cr, *E); break;
		case EElementType::ET_Lines: DrawLines(Cr, *E); break;
		case EElementType::ET_PostProcessPass: Impl->DrawBlur(Cr, *E); break;
		case EElementType::ET_Text: DrawText(Cr, Fonts, *E); break;
		}
		cairo_restore(Cr);
	}
	cairo_destroy(Cr);
	cairo_surface_flush(Impl->Surface);
	// Runs after the last element, so the world and the UI are filtered alike. Doing it earlier
	// would leave later elements unfiltered.
	NorvaColorVision::ApplyToPixels(cairo_image_surface_get_data(Impl->Surface), Width, Height, cairo_image_surface_get_stride(Impl->Surface),
		GetColorVisionSettings());
	cairo_surface_mark_dirty(Impl->Surface);
	// Comes after all elements are drawn, when the stamps show which textures this frame used.
	Impl->DropUnusedTextures();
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
	// Undoes the multiplication by alpha, rounded to nearest: 64 stored at alpha 128 gives (64 *
	// 255 + 64) / 128 = 128. Alpha 0 holds no colour and would divide by zero, so it returns 0.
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
	// Saves the last drawn frame as DrawWindow left it, colour-vision filter included.
	const cairo_status_t Status = cairo_surface_write_to_png(Impl->Surface, Filename.c_str());
	if (Status != CAIRO_STATUS_SUCCESS)
	{
		UE_LOG(LogRenderer, Warning, "Couldn't write the screenshot %s: %s.", Filename.c_str(), cairo_status_to_string(Status));
		return false;
	}
	return true;
}
