#pragma once
// The renderer tests' fixture: a Slate application drawing with the Cairo
// renderer, pixel probes, textures made in code and PNG read-back.

#include "Engine/Texture2D.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/DrawElements.h"
#include "Widgets/SBoxWidgets.h"
#include "Widgets/SWindow.h"
#include "SlateCairoRenderer.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <filesystem>

/** Content in a box of a fixed size. */
inline TSharedRef<SWidget> Sized(float W, float H, const TSharedRef<SWidget>& Content)
{
	return SNew(SBox).WidthOverride(W).HeightOverride(H)[Content];
}

class RendererTest : public ::testing::Test
{
public:
	void SetUp() override
	{
		FSlateApplication::Create();
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	void TearDown() override
	{
		FSlateApplication::Shutdown();
		Renderer.reset();
	}

	/** Adds a window of the size with the content and draws one frame. */
	void Draw(const FVector2D& Size, const TSharedRef<SWidget>& Content)
	{
		Window = SNew(SWindow).ClientSize(Size)[Content];
		FSlateApplication::Get().AddWindow(Window);
		FSlateApplication::Get().Tick(0.f);
	}
	/** Paints the window again. */
	void Redraw()
	{
		Window->Invalidate(EInvalidateWidgetReason::Paint);
		FSlateApplication::Get().Tick(0.f);
	}
	/** The last pass of that element type the window recorded; null when none. */
	const FSlateDrawElement* FindElement(EElementType Type) const
	{
		const FSlateDrawElement* Found = nullptr;
		for (const FSlateDrawElement& E : Window->GetElementList().GetDrawElements())
		{
			Found = E.GetElementType() == Type ? &E : Found;
		}
		return Found;
	}

	/** Pixels in a rectangle whose brightest channel is above a threshold. */
	int32 InkIn(int32 L, int32 T, int32 R, int32 B, int32 Threshold = 64) const
	{
		int32 Ink = 0;
		for (int32 Y = T; Y < B; ++Y)
		{
			for (int32 X = L; X < R; ++X)
			{
				const FColor C = Renderer->GetPixel(X, Y);
				Ink += FMath::Max(C.R, FMath::Max(C.G, C.B)) > Threshold ? 1 : 0;
			}
		}
		return Ink;
	}
	int32 Grey(int32 X, int32 Y) const { return Renderer->GetPixel(X, Y).G; }

	/** A transient texture of 8-bit BGRA pixels from Pixel(X, Y), with its resource made. */
	static UTexture2D* MakeTexture(int32 W, int32 H, const TFunction<FColor(int32, int32)>& Pixel, TextureFilter Filter = TF_Nearest,
		bool bSRGB = true)
	{
		UTexture2D* Texture = UTexture2D::CreateTransient(W, H, PF_B8G8R8A8);
		uint8* Data = static_cast<uint8*>(Texture->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
		for (int32 Y = 0; Y < H; ++Y)
		{
			for (int32 X = 0; X < W; ++X)
			{
				const FColor C = Pixel(X, Y);
				uint8* P = Data + (size_t(Y) * size_t(W) + size_t(X)) * 4;
				P[0] = C.B;
				P[1] = C.G;
				P[2] = C.R;
				P[3] = C.A;
			}
		}
		Texture->GetPlatformData()->Mips[0].BulkData.Unlock();
		Texture->SRGB = bSRGB;
		Texture->Filter = Filter;
		Texture->AddressX = Texture->AddressY = TA_Clamp;
		Texture->UpdateResource();
		return Texture;
	}

	/** The soft shadow the themes generate: 64 x 64 white with a smooth radial falloff in alpha. */
	static UTexture2D* MakeShadowTexture()
	{
		return MakeTexture(
			64, 64,
			[](int32 C, int32 R) {
				const double D = FMath::Clamp(std::sqrt(((C - 31.5) * (C - 31.5) + (R - 31.5) * (R - 31.5)) / 1024.0), 0.0, 1.0);
				return FColor(255, 255, 255, uint8(std::lround(255.0 * std::pow(1.0 - D * D * (3.0 - 2.0 * D), 1.6))));
			},
			TF_Bilinear, false);
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
	TSharedPtr<SWindow> Window;
};

/** A PNG file read back, for its pixels (unpremultiplied, as GetPixel gives them). */
class FPngImage
{
public:
	explicit FPngImage(const FString& File) : Surface(cairo_image_surface_create_from_png(File.c_str())) {}
	~FPngImage() { cairo_surface_destroy(Surface); }
	FPngImage(const FPngImage&) = delete;
	FPngImage& operator=(const FPngImage&) = delete;
	bool IsValid() const { return cairo_surface_status(Surface) == CAIRO_STATUS_SUCCESS; }
	int32 GetWidth() const { return IsValid() ? cairo_image_surface_get_width(Surface) : 0; }
	int32 GetHeight() const { return IsValid() ? cairo_image_surface_get_height(Surface) : 0; }
	/** Transparent black outside the picture. */
	FColor GetPixel(int32 X, int32 Y) const
	{
		if (X < 0 || Y < 0 || X >= GetWidth() || Y >= GetHeight())
		{
			return FColor::Transparent;
		}
		const uint32 P =
			reinterpret_cast<const uint32*>(cairo_image_surface_get_data(Surface) + size_t(Y) * size_t(cairo_image_surface_get_stride(Surface)))[X];
		const uint32 A = P >> 24;
		auto Un = [A](uint32 V) { return A == 0 ? uint8(0) : uint8(FMath::Min(255u, (V * 255u + A / 2) / A)); };
		return FColor(Un((P >> 16) & 0xFF), Un((P >> 8) & 0xFF), Un(P & 0xFF), uint8(A));
	}

private:
	cairo_surface_t* Surface;
};

/** A fresh folder for screenshots, removed with its files at the end of the scope. */
class FScopedShotFolder
{
public:
	FScopedShotFolder()
		: Dir(std::filesystem::temp_directory_path() / ("norva-shots-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter)))
	{
		std::filesystem::create_directories(Dir);
	}
	~FScopedShotFolder() { std::filesystem::remove_all(Dir); }
	FString File(const FString& Name) const { return (Dir / std::string_view(Name)).string(); }

private:
	static inline int32 Counter = 0;
	std::filesystem::path Dir;
};
