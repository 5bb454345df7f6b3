#pragma once
// A fixture of the showcase UI's tests that also draws: the game window at
// the parameter's size, painted by the renderer, the picture kept in
// NORVA_SCREENSHOT_DIR when it is set.

#include "GameWindowFacts.h"
#include "HAL/PlatformMisc.h"
#include "SlateCairoRenderer.h"
#include "Widgets/ScreenshotTestSupport.h"

template <class FFixture>
class TNorvaLabShotTest : public FFixture, public ::testing::WithParamInterface<ScreenshotTesting::FShot>
{
protected:
	void SetUp() override
	{
		FFixture::SetUp();
		FGameWindowFacts::Set(FVector2D(0.0, 0.0), FVector2D(GetParam().Width, GetParam().Height));
		Renderer = FSlateCairoRenderer::Create();
		ASSERT_TRUE(Renderer) << "the Roboto font files (fonts-roboto) are missing";
		FSlateApplication::Get().SetRenderer(Renderer);
	}
	void TearDown() override
	{
		FFixture::TearDown();
		Renderer.reset();
	}
	/** Runs the frames, then keeps the painted picture as <Name>-<width>x<height>.png. */
	void Draw(const TCHAR* Name, int32 FrameCount)
	{
		this->Frames(FrameCount);
		ASSERT_EQ(Renderer->GetWidth(), GetParam().Width);
		ASSERT_EQ(Renderer->GetHeight(), GetParam().Height);
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			EXPECT_TRUE(Renderer->SaveScreenshot(FString::Printf(TEXT("%s/%s-%dx%d.png"), *Kept, Name, GetParam().Width, GetParam().Height)));
		}
	}

	TSharedPtr<FSlateCairoRenderer> Renderer;
};
