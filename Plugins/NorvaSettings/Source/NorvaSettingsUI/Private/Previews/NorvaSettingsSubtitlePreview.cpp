/*
 * Shows a sample subtitle in the player's style over a picture or a drawn scene.
 * NativeRefreshPreview measures the sample first, derives the height and the compact form from it,
 * and then passes sizes and boxes to the scene, which it redraws only after a change. The
 * background has its own path: LoadBackground finds or streams the asset named in the project
 * settings, ApplyBackground turns down what a menu cannot draw, and ShowOnScene hands over the
 * result. BackgroundPath and LoadHandle record which asset was last asked for and whether it is
 * still loading.
 */
#include "Previews/NorvaSettingsSubtitlePreview.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Overlay.h"
#include "Components/OverlaySlot.h"
#include "Components/SizeBox.h"
#include "Engine/AssetManager.h"
#include "Engine/Texture.h"
#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleScene.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsSubtitlePreview"

namespace
{
bool Moved(double A, double B, double Tolerance) { return FMath::Abs(A - B) > Tolerance; }

/** Why a menu cannot draw the object as the background; empty when it can. */
FText WhyNotDrawable(const UObject* Object)
{
	if (!Object)
	{
		return LOCTEXT("PictureMissing", "the asset does not exist or did not load");
	}
	if (Object->IsA<UTexture>())
	{
		return FText::GetEmpty();
	}
	if (const UMaterialInterface* Material = Cast<UMaterialInterface>(Object))
	{
		// For a material instance this gives the base material, which holds the domain.
		const UMaterial* Base = Material->GetMaterial();
		return Base && Base->MaterialDomain == MD_UI
			? FText::GetEmpty()
			: LOCTEXT("PictureNotUI", "it is a material outside the User Interface domain, which menus cannot draw");
	}
	return LOCTEXT("PictureKind", "it is neither a texture nor a material");
}

bool BoxMoved(const FBox2D& A, const FBox2D& B)
{
	// An invalid box counts as moved even against another invalid one, so the PanelBox check below
	// compares the flags before it calls this.
	if (!A.bIsValid || !B.bIsValid)
	{
		return true;
	}
	return Moved(A.Min.X, B.Min.X, 0.5) || Moved(A.Min.Y, B.Min.Y, 0.5) || Moved(A.Max.X, B.Max.X, 0.5) || Moved(A.Max.Y, B.Max.Y, 0.5);
}
} // namespace

FText UNorvaSettingsSubtitlePreview::GetSampleText()
{
	// The name before the colon gives SplitSpeakerPrefix a speaker to find, and the line break
	// shows a subtitle of two lines.
	return LOCTEXT("SubtitleSample", "Mara: Keep your head down.\nThey are right above us.");
}

void UNorvaSettingsSubtitlePreview::BuildDefaultWidgetTree()
{
	Frame = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SubtitleFrame"));
	UOverlay* Layers = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("SubtitleLayers"));
	Frame->SetContent(Layers);
	Scene = WidgetTree->ConstructWidget<UNorvaSettingsSubtitleScene>(UNorvaSettingsSubtitleScene::StaticClass(), FName("Scene"));
	Sample = WidgetTree->ConstructWidget<UNorvaSettingsSubtitleLine>(UNorvaSettingsSubtitleLine::StaticClass(), FName("Sample"));
	if (UOverlaySlot* SceneSlot = Layers->AddChildToOverlay(Scene))
	{
		SceneSlot->SetHorizontalAlignment(HAlign_Fill);
		SceneSlot->SetVerticalAlignment(VAlign_Fill);
	}
	// Added after the scene, so the sample is drawn on top of it.
	if (UOverlaySlot* SampleSlot = Layers->AddChildToOverlay(Sample))
	{
		SampleSlot->SetHorizontalAlignment(HAlign_Center);
		SampleSlot->SetVerticalAlignment(VAlign_Bottom);
	}
	WidgetTree->RootWidget = Frame;
}

void UNorvaSettingsSubtitlePreview::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// A designed tree names its parts like the built-in one.
	if (WidgetTree)
	{
		Frame = Frame ? Frame.Get() : WidgetTree->FindWidget<USizeBox>(FName("SubtitleFrame"));
		Scene = Scene ? Scene.Get() : WidgetTree->FindWidget<UNorvaSettingsSubtitleScene>(FName("Scene"));
		Sample = Sample ? Sample.Get() : WidgetTree->FindWidget<UNorvaSettingsSubtitleLine>(FName("Sample"));
	}
}

void UNorvaSettingsSubtitlePreview::NativeConstruct()
{
	Super::NativeConstruct();
	LoadBackground();
}

void UNorvaSettingsSubtitlePreview::NativeDestruct()
{
	CancelBackgroundLoad();
	// With the path forgotten, the next construct sees a change and starts the load afresh.
	BackgroundPath.Reset();
	Super::NativeDestruct();
}

void UNorvaSettingsSubtitlePreview::NativeRefreshPreview()
{
	LoadBackground();
	const UNorvaSettingsSubsystem* Settings = PlayerSettings.Get();
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const FNorvaSettingsSubtitleStyle Style = View ? View->GetSubtitleStyle() : FNorvaSettingsSubtitleStyle();
	const double D = GetThemeView().DensityScale;
	// The width is the room less 48 units, or 480 units while the room is unknown, and at least 1.
	// At density 1 a room of 700 gives 652.
	const double W = FMath::Max(Room.X > 0.0 ? Room.X - 48.0 * D : 480.0 * D, 1.0);

	FVector2D SampleSize = FVector2D::ZeroVector;
	if (Sample)
	{
		FString Speaker, Body;
		const FString Line = GetSampleText().ToString();
		const bool bSplit = NorvaSettings::SplitSpeakerPrefix(Line, Speaker, Body);
		Sample->SetLineStyle(Style, NorvaSettingsUI::GetSubtitleScale());
		// Leaves 48 units beside the text in total: a width of 652 wraps at 604.
		const float Wrap = float(FMath::Max(W - 48.0 * D, 1.0));
		if (FMath::Abs(Wrap - Sample->WrapWidth) > 1e-8)
		{
			Sample->WrapWidth = Wrap;
			Sample->ApplyLineStyle();
		}
		// A transparent speaker colour lets the lead take the text colour.
		Sample->SetLineContent(bSplit ? FText::FromString(Speaker) : FText::GetEmpty(), FText::FromString(bSplit ? Body : Line),
			FLinearColor(0.f, 0.f, 0.f, 0.f));
		// The prepass measures the sample now, ahead of the normal layout. Style, wrap width and
		// content must be set before it, because the heights below build on the result.
		const TSharedRef<SWidget> SampleWidget = Sample->TakeWidget();
		SampleWidget->SlatePrepass();
		SampleSize = SampleWidget->GetDesiredSize();
	}
	const double M = SampleSize.Y;
	// T is the normal height: the text plus 80 units, but no less than 180. At density 1 a text 60
	// high gives 180, and one 120 high gives 200.
	const double T = FMath::Max(80.0 * D + M, 180.0 * D);
	// A room height of zero or less sets no limit. Otherwise the row, the preview and 8 units must
	// fit: a row of 40 with T at 180 needs 228.
	const bool bTallEnough = Room.Y <= 0.0 || RowHeight + T + 8.0 * D <= Room.Y;
	bCompact = bForceCompact || !bTallEnough;
	const double Lift = (bCompact ? 8.0 : 40.0) * D;
	if (UOverlaySlot* SampleSlot = Sample ? Cast<UOverlaySlot>(Sample->Slot) : nullptr)
	{
		SampleSlot->SetPadding(FMargin(0.f, 0.f, 0.f, float(Lift)));
	}
	// The compact form leaves 8 units above and below the text, so a text 60 high gives 76.
	const double H = bCompact ? 16.0 * D + M : T;

	if (Scene)
	{
		bool bRefresh = false;
		if (Moved(Scene->Size.X, W, 0.5) || Moved(Scene->Size.Y, H, 0.5))
		{
			Scene->Size = FVector2D(W, H);
			bRefresh = true;
		}
		if (Scene->SurfaceRole != SurfaceRole)
		{
			Scene->SurfaceRole = SurfaceRole;
			bRefresh = true;
		}
		// Stays invalid while the sample has no size.
		FBox2D SampleBox;
		if (SampleSize.X > 0.0 && SampleSize.Y > 0.0)
		{
			// Repeats by arithmetic where the slot puts the sample, centred and Lift above the
			// bottom. With W 652, H 180, Lift 40 and a sample of 300 by 60, Y is 80 and the box
			// runs from 176 to 476 across.
			const double Y = H - Lift - SampleSize.Y;
			SampleBox = FBox2D(FVector2D((W - SampleSize.X) / 2.0, Y), FVector2D((W + SampleSize.X) / 2.0, Y + SampleSize.Y));
		}
		if (BoxMoved(Scene->SampleBox, SampleBox))
		{
			Scene->SampleBox = SampleBox;
			bRefresh = true;
		}
		// The compact form draws the normal-height scene behind the sample, as it would stand in the normal form.
		FBox2D PanelBox;
		if (bCompact && SampleBox.bIsValid)
		{
			// At density 1 with a text 60 high, the sample ends at 76 - 8 = 68, so the panel's
			// bottom is 108 and its top 108 - 180 = -72. It reaches past the frame on both sides.
			const double Bottom = SampleBox.Max.Y + 40.0 * D;
			PanelBox = FBox2D(FVector2D(0.0, Bottom - T), FVector2D(W, Bottom));
		}
		if (Scene->PanelBox.bIsValid != PanelBox.bIsValid || (PanelBox.bIsValid && BoxMoved(Scene->PanelBox, PanelBox)))
		{
			Scene->PanelBox = PanelBox;
			bRefresh = true;
		}
		if (bRefresh)
		{
			Scene->RefreshCanvas();
		}
	}
	if (Frame)
	{
		Frame->SetWidthOverride(float(W));
		Frame->SetHeightOverride(float(H));
	}
}

FText UNorvaSettingsSubtitlePreview::GetNarrationText_Implementation() const
{
	FString Line = GetSampleText().ToString();
	// The pair goes first, or a lone carriage return would stay in the spoken text.
	Line.ReplaceInline(TEXT("\r\n"), TEXT(" "));
	Line.ReplaceInline(TEXT("\n"), TEXT(" "));
	return FText::Format(LOCTEXT("SpokenSample", "Sample subtitle: {0}"), FText::FromString(Line));
}

void UNorvaSettingsSubtitlePreview::CancelBackgroundLoad()
{
	if (LoadHandle.IsValid())
	{
		LoadHandle->CancelHandle();
		LoadHandle.Reset();
	}
}

void UNorvaSettingsSubtitlePreview::LoadBackground()
{
	const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get();
	const FSoftObjectPath Path = Project ? Project->SubtitlePreviewBackground.ToSoftObjectPath() : FSoftObjectPath();
	const bool bChanged = Path != BackgroundPath;
	// With no picture shown and no load under way the path is tried again, so an asset that
	// appears later is still found.
	const bool bNotShown = !LoadHandle.IsValid() && !Path.IsNull() && (!Scene || !Scene->GetPicture());
	if (!bChanged && !bNotShown)
	{
		// The same picture stays; a focus changed in the project settings still shows.
		if (Scene)
		{
			ShowOnScene(Scene->GetPicture());
		}
		return;
	}
	BackgroundPath = Path;
	// Stops a load for the earlier path, so that its late result does not replace the new choice.
	CancelBackgroundLoad();
	if (Path.IsNull())
	{
		ApplyBackground(Path, nullptr);
		return;
	}
	// An asset already in memory is applied at once, without a load.
	if (UObject* Loaded = Path.ResolveObject())
	{
		ApplyBackground(Path, Loaded);
		return;
	}
	if (!FPackageName::DoesPackageExist(Path.GetLongPackageName()))
	{
		ApplyBackground(Path, nullptr);
		return;
	}
	// The drawn scene stands in while the picture loads.
	ApplyBackground(FSoftObjectPath(), nullptr);
	// The weak lambda does nothing if the widget is gone by the time the load ends.
	LoadHandle = UAssetManager::GetStreamableManager().RequestAsyncLoad(
		Path, FStreamableDelegate::CreateWeakLambda(this, [this, Path] { HandleBackgroundLoaded(Path); }));
	if (!LoadHandle.IsValid())
	{
		ApplyBackground(Path, nullptr);
	}
}

void UNorvaSettingsSubtitlePreview::HandleBackgroundLoaded(FSoftObjectPath Path)
{
	// Cleared first, so LoadBackground no longer takes the load for running.
	LoadHandle.Reset();
	ApplyBackground(Path, Path.ResolveObject());
}

void UNorvaSettingsSubtitlePreview::ApplyBackground(const FSoftObjectPath& Path, UObject* Object)
{
	// An empty path means that no picture is wanted, so nothing is reported.
	if (Path.IsNull())
	{
		Object = nullptr;
	}
	else if (const FText Reason = WhyNotDrawable(Object); !Reason.IsEmpty())
	{
		NorvaSettingsCore::ReportSetupProblem(UNorvaSettingsUIProjectSettings::Get(), EMessageSeverity::Warning,
			FText::Format(LOCTEXT("PictureProblem", "Norva Settings: the subtitle sample shows its built-in scene instead of {0}, because {1}."),
				FText::FromString(Path.ToString()), Reason),
			LOCTEXT("PictureProblemFix", "Pick a texture, or a material whose Material Domain is User Interface, in Project Settings > Plugins > "
										 "Norva Settings Screen > Subtitle Preview Background, or clear the field."));
		Object = nullptr;
	}
	ShowOnScene(Object);
}

void UNorvaSettingsSubtitlePreview::ShowOnScene(UObject* Picture)
{
	if (!Scene)
	{
		return;
	}
	const UNorvaSettingsUIProjectSettings* Project = UNorvaSettingsUIProjectSettings::Get();
	const FVector2D Focus = Project ? Project->SubtitlePreviewFocus : FVector2D(0.5, 0.5);
	// Sets and redraws only on a real change, since LoadBackground calls this on each refresh.
	if (Picture != Scene->GetPicture() || Moved(Scene->Focus.X, Focus.X, 0.0001) || Moved(Scene->Focus.Y, Focus.Y, 0.0001))
	{
		Scene->SetPicture(Picture);
		Scene->Focus = Focus;
		Scene->RefreshCanvas();
	}
}

#undef LOCTEXT_NAMESPACE
