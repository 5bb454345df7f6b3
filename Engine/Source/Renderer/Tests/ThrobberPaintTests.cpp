// The circular throbber as the renderer draws it: rounded pieces in their
// brush's colour on a circle, the largest last, turning with time. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "HAL/PlatformMisc.h"
#include "RendererTestSupport.h"
#include "Widgets/Images/SThrobber.h"
#include "Widgets/Layout/SDPIScaler.h"

TEST_F(RendererTest, AThrobberDrawsItsRoundedPiecesOnItsCircleAndTurns)
{
	const FSlateRoundedBoxBrush Piece(FLinearColor(1.f, 0.1f, 0.f), 3.f);
	FSlateRoundedBoxBrush Sized = Piece;
	Sized.ImageSize = FVector2D(6.0, 6.0);
	const FSlateColorBrush Backdrop(FLinearColor(0.02f, 0.02f, 0.03f));
	// Eight times its size, so each piece is many pixels.
	Draw(FVector2D(240, 240), SNew(SBorder).BorderImage(&Backdrop).Padding(0)[
		SNew(SDPIScaler).DPIScale(8.f)[SNew(SBox).HAlign(HAlign_Left).VAlign(VAlign_Top)[
			SNew(SCircularThrobber).NumPieces(8).Period(0.9f).Radius(14.f).PieceImage(&Sized)]]]);
	auto IsPiece = [this](int32 X, int32 Y) {
		const FColor C = Renderer->GetPixel(X, Y);
		return C.R > 200 && C.B < 40;
	};
	auto Keep = [this](const char* Name) {
		const FString Kept = FPlatformMisc::GetEnvironmentVariable(TEXT("NORVA_SCREENSHOT_DIR"));
		if (!Kept.IsEmpty())
		{
			Renderer->SaveScreenshot(Kept + "/throbber-" + Name + ".png");
		}
	};
	Keep("start");
	// The largest piece up left of the middle (315 degrees round from the top), the smallest at the top.
	EXPECT_TRUE(IsPiece(50, 50));
	EXPECT_TRUE(IsPiece(112, 24));
	EXPECT_FALSE(IsPiece(112, 112)) << "the middle is the backdrop";
	EXPECT_TRUE(IsPiece(200, 112)) << "the third piece, on the right";
	EXPECT_FALSE(IsPiece(214, 112)) << "which is still small";

	// A quarter turn later the largest piece is up right and the smallest on the right.
	FSlateApplication::Get().Tick(0.225f);
	Keep("quarter");
	EXPECT_TRUE(IsPiece(174, 50));
	EXPECT_TRUE(IsPiece(200, 112));
	EXPECT_FALSE(IsPiece(206, 112));
	EXPECT_FALSE(IsPiece(112, 200 - 14)) << "the piece at the bottom is a small one now";
}
