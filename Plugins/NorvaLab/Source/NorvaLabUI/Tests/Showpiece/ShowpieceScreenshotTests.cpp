// The setting showcase's change card and compare toast beside the settings
// drawer, with the room drawn behind them, at 1920 x 1080 and 1280 x 720:
// the card framing the crate whose shadow the setting changed, and the toast
// in its place clear of the drawer and its focused row. Set
// NORVA_SCREENSHOT_DIR to keep the pictures.

#include "Camera/CameraActor.h"
#include "Camera/PlayerCameraManager.h"
#include "Components/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Materials/Material.h"
#include "Showpiece/ShowpieceTestFixture.h"
#include "ShotTestFixture.h"
#include "Showpiece/ShowpieceShotTestTypes.h"

namespace
{
using ScreenshotTesting::FShot;

class FShowpieceShotBase : public FShowpieceTest
{
protected:
	/** In play looking into the room at a crate, with the settings drawer open. */
	void OpenSettingsBesideTheRoom(int32 Width, int32 Height)
	{
		GetMutableDefault<UNorvaLabGameSettings>()->bStartInMenu = false;
		StartShowcase();
		SetViewSize(Width, Height);
		UWorld* World = Player()->GetWorld();
		ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(-700.0, 0.0, 260.0), FRotator(-12.0, 0.0, 0.0));
		Camera->GetCameraComponent()->SetFieldOfView(90.f);
		Controller()->PlayerCameraManager->SetViewTarget(Camera);
		UMaterial* Material = NewObject<UMaterial>(World);
		Material->SetVectorParameterDefault("Colour", FLinearColor(0.55f, 0.3f, 0.12f));
		UStaticMesh* Mesh = NewObject<UStaticMesh>(World);
		Mesh->SetBoxExtent(FVector(60.0, 60.0, 60.0));
		Mesh->AddMaterial(Material);
		Crate = World->SpawnActor<AStaticMeshActor>(FVector(300.0, 260.0, 60.0), FRotator::ZeroRotator);
		Crate->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		// The showcase itself stays asleep: these pictures put the change on screen by hand.
		Stack()->OnScreenOpened.RemoveAll(Showpiece());
		Screen = Cast<UShowpieceTestSettingsScreen>(Stack()->PushScreen(UShowpieceTestSettingsScreen::StaticClass()));
		ASSERT_NE(Screen, nullptr);
		Frames(4);
	}

	/** The part of the view beside the drawer, as the showcase measures it. */
	FSlateRect FreeArea() const
	{
		const FVector2D View = Dock()->WidgetHost->GetViewSize(Player());
		FSlateRect Area(0.f, 0.f, float(View.X), float(View.Y - Dock()->Layout.ScreenInset));
		const TOptional<FSlateRect> Content = Screen->GetContentRect();
		if (Content.IsSet())
		{
			if (View.X * 0.5 > (Content->Left + Content->Right) / 2.0)
			{
				Area.Left = FMath::Min(Content->Right, float(View.X));
			}
			else
			{
				Area.Right = FMath::Max(Content->Left, 0.f);
			}
		}
		return Area;
	}

	FNorvaLabSubjectBox CrateBox() const
	{
		FNorvaLabSubjectBox Box;
		FVector Origin, Extent;
		Crate->GetActorBounds(false, Origin, Extent);
		Box.Min = Origin - Extent;
		Box.Max = Origin + Extent;
		Box.bValid = true;
		return Box;
	}

	AStaticMeshActor* Crate = nullptr;
	UShowpieceTestSettingsScreen* Screen = nullptr;
};

using FShowpieceShot = TNorvaLabShotTest<FShowpieceShotBase>;
} // namespace

TEST_P(FShowpieceShot, ChangeCardBesideTheDrawerFramingTheCrate)
{
	OpenSettingsBesideTheRoom(GetParam().Width, GetParam().Height);
	MakeComparable();
	const FSlateRect Area = FreeArea();
	ASSERT_GT(Area.Right - Area.Left, 312.f) << "the drawer leaves room for the card";
	Presenter()->ShowCard(ShadowTexts(), CrateBox(), State(0.0, Area, true));
	Frames(2);
	Presenter()->Update(State(1.0, FreeArea(), true));
	Draw(TEXT("showpiece-change-card"), 2);
	UNorvaLabChangeCard* Shown = Card();
	ASSERT_NE(Shown, nullptr);
	EXPECT_TRUE(Shown->bFits);
	EXPECT_FLOAT_EQ(Shown->GetHighlightAlpha(1.f), 1.f);
	EXPECT_TRUE(FShowpieceTest::Shown(Shown->CompareHint));
	// The card lies in the free area, clear of the drawer.
	const FGeometry& Box = Shown->CardBox->GetCachedGeometry();
	const FGeometry& Layer = Shown->GetCachedGeometry();
	const FVector2D Left = Layer.AbsoluteToLocal(Box.LocalToAbsolute(FVector2D::ZeroVector));
	const FVector2D Right = Layer.AbsoluteToLocal(Box.LocalToAbsolute(Box.GetLocalSize()));
	EXPECT_GE(Left.X, Area.Left);
	EXPECT_LE(Right.X, Area.Right);
	EXPECT_LE(Right.Y, Area.Bottom);

	// The tour's second of three stops, over the whole view.
	Stack()->CloseAllScreens();
	Frames(2);
	Presenter()->ShowCard(ShadowTexts(), CrateBox(), State(2.0, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	Shown->Number = 2;
	Shown->Count = 3;
	Shown->Refresh();
	Frames(2);
	Presenter()->Update(State(3.0, FSlateRect(0.f, 0.f, 0.f, 0.f)));
	Draw(TEXT("showpiece-tour-card"), 2);
	EXPECT_EQ(Shown->CountText->GetText().ToString(), "2 of 3");
}

TEST_P(FShowpieceShot, CompareToastBesideTheDrawer)
{
	OpenSettingsBesideTheRoom(GetParam().Width, GetParam().Height);
	Presenter()->Texts = ShadowTexts();
	Presenter()->ShowCompareToast(State(0.0, FreeArea(), true));
	for (int32 Tick = 1; Tick <= 4; ++Tick)
	{
		Frames(1);
		Presenter()->Update(State(0.1 * Tick, FreeArea(), true));
	}
	Draw(TEXT("showpiece-compare-toast"), 2);
	UNorvaLabCompareToast* Shown = Toast();
	ASSERT_NE(Shown, nullptr);
	ASSERT_TRUE(Presenter()->bToastShown);
	EXPECT_TRUE(Shown->FocusRect.IsSet()) << "the drawer's focused row";
	EXPECT_TRUE(Shown->PromptRect.IsSet()) << "the drawer's prompt bar";
	// Clear of the drawer's content.
	const TOptional<FSlateRect> Content = Screen->GetContentRect();
	ASSERT_TRUE(Content.IsSet());
	UWidget* Visible = Shown->Placement.Form >= 3 ? static_cast<UWidget*>(Shown->CompactBox.Get()) : static_cast<UWidget*>(Shown->ToastBox.Get());
	const FGeometry& Box = Visible->GetCachedGeometry();
	const FVector2D TopLeft = Box.LocalToAbsolute(FVector2D::ZeroVector);
	const FVector2D BottomRight = Box.LocalToAbsolute(Box.GetLocalSize());
	const FGeometry& ScreenGeometry = Screen->GetCachedGeometry();
	const FVector2D ContentLeft = ScreenGeometry.LocalToAbsolute(FVector2D(Content->Left, Content->Top));
	const FVector2D ContentRight = ScreenGeometry.LocalToAbsolute(FVector2D(Content->Right, Content->Bottom));
	EXPECT_TRUE(BottomRight.X <= ContentLeft.X || TopLeft.X >= ContentRight.X)
		<< "toast " << TopLeft.X << ".." << BottomRight.X << ", drawer " << ContentLeft.X << ".." << ContentRight.X;
}

TEST_P(FShowpieceShot, CompactToastWhenTheScreenLeavesNoRoom)
{
	OpenSettingsBesideTheRoom(GetParam().Width, GetParam().Height);
	Stack()->CloseAllScreens();
	// The play hints keep out of the way, as they do while a screen is open.
	Dock()->bTourActive = true;
	Dock()->Refresh();
	Frames(2);
	// A screen's header across the top and its focused row right below it: only the compact form is left.
	UNorvaLabCompareToast* Made = CreateWidget<UNorvaLabCompareToast>(Controller());
	ASSERT_NE(Made, nullptr);
	// What the presenter does while the change can be compared.
	Made->bShowHint = true;
	Made->CompareHint->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Made->CompactHint->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
	Made->SetTexts(ShadowTexts());
	ASSERT_TRUE(Dock()->WidgetHost->AddWidget(Made, Player(), 15));
	Frames(2);
	const FGeometry& Area = Made->ToastArea->GetCachedGeometry();
	const FVector2D Size = Area.GetLocalSize();
	const auto Absolute = [&Area](const FSlateRect& Local) {
		return FSlateRect(Area.LocalToAbsolute(FVector2D(Local.Left, Local.Top)), Area.LocalToAbsolute(FVector2D(Local.Right, Local.Bottom)));
	};
	FNorvaSettingsCoreUIScreenPartRect Header;
	Header.Rect = Absolute(FSlateRect(0.f, 0.f, float(Size.X), 96.f));
	Header.Flags = FNorvaSettingsCoreUIScreenPartRect::HeaderFlag;
	Made->ScreenParts = {Header};
	Made->FocusRect = Absolute(FSlateRect(float(Size.X) - 700.f, 150.f, float(Size.X), 210.f));
	Made->Layout();
	Frames(1);
	Made->Layout();
	Draw(TEXT("showpiece-compact-toast"), 2);
	EXPECT_EQ(Made->Placement.Form, 3);
	EXPECT_TRUE(FShowpieceTest::Shown(Made->CompactBox));
	EXPECT_TRUE(FShowpieceTest::Shown(Made->CompactHint));
	const FGeometry& Box = Made->CompactBox->GetCachedGeometry();
	EXPECT_LE(Area.AbsoluteToLocal(Box.LocalToAbsolute(Box.GetLocalSize())).X, Size.X) << "inside the view";
	Dock()->WidgetHost->RemoveWidget(Made);
}

INSTANTIATE_TEST_SUITE_P(NorvaLabUI, FShowpieceShot, ::testing::Values(FShot{1920, 1080}, FShot{1280, 720}), ScreenshotTesting::ShotName);
