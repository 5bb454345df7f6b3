/*
 * Owns the performance overlay of a game instance and decides when it is on the screen. Refresh
 * works that out anew at start, when a viewport is created, when the overlay level changes and
 * when a hiding screen comes or goes. The overlay shows only while the level is not Off and no
 * hiding screen is registered. Its sampler is unbound whenever it leaves the screen, so no capture
 * runs for a hidden overlay.
 */
#include "Overlay/NorvaSettingsOverlaySubsystem.h"

#include "Blueprint/UserWidget.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUIViewport.h"
#include "Overlay/NorvaSettingsPerformanceOverlay.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsOverlaySubsystem"

namespace
{
/** Above the screens' host. */
constexpr int32 ZOrderAboveScreens = 20;
} // namespace

UNorvaSettingsOverlaySubsystem* UNorvaSettingsOverlaySubsystem::Get(const UObject* WorldContextObject)
{
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	// An object without a world may still be the game instance itself.
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : Cast<UGameInstance>(WorldContextObject);
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsOverlaySubsystem>() : nullptr;
}

bool UNorvaSettingsOverlaySubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaSettingsOverlaySubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Makes sure the performance subsystem is initialized first, because Refresh below reads its
	// level.
	if (UNorvaSettingsPerformanceSubsystem* Subsystem = Collection.InitializeDependency<UNorvaSettingsPerformanceSubsystem>())
	{
		Performance = Subsystem;
		Subsystem->OnOverlayLevelChanged.AddUniqueDynamic(this, &UNorvaSettingsOverlaySubsystem::HandleLevelChanged);
	}
	// The viewport may not exist yet, in which case the Refresh below cannot show the overlay;
	// this event brings the next attempt.
	ViewportCreatedHandle = UGameViewportClient::OnViewportCreated().AddUObject(this, &UNorvaSettingsOverlaySubsystem::Refresh);
	Refresh();
}

void UNorvaSettingsOverlaySubsystem::Deinitialize()
{
	UGameViewportClient::OnViewportCreated().Remove(ViewportCreatedHandle);
	ViewportCreatedHandle.Reset();
	if (UNorvaSettingsPerformanceSubsystem* Subsystem = Performance.Get())
	{
		Subsystem->OnOverlayLevelChanged.RemoveDynamic(this, &UNorvaSettingsOverlaySubsystem::HandleLevelChanged);
	}
	if (Overlay)
	{
		Overlay->UnbindSampler();
		NorvaSettingsUI::RemoveFromScreen(Overlay);
	}
	Overlay = nullptr;
	HidingScreens.Empty();
	Super::Deinitialize();
}

void UNorvaSettingsOverlaySubsystem::HandleLevelChanged(ENorvaSettingsOverlayLevel /*Level*/) { Refresh(); }

void UNorvaSettingsOverlaySubsystem::Refresh()
{
	// A screen destroyed without RemoveHidingScreen leaves a dead entry, which would otherwise
	// keep the overlay hidden.
	HidingScreens.RemoveAll([](const TWeakObjectPtr<UObject>& Screen) { return !Screen.IsValid(); });
	UNorvaSettingsPerformanceSubsystem* Subsystem = UNorvaSettingsPerformanceSubsystem::Get(GetGameInstance());
	const ENorvaSettingsOverlayLevel Level = Subsystem ? Subsystem->GetOverlayLevel() : ENorvaSettingsOverlayLevel::Off;
	if (!Subsystem || Level == ENorvaSettingsOverlayLevel::Off || HidingScreens.Num() > 0)
	{
		// The widget is only taken off and kept, so showing it again needs no new one.
		if (Overlay)
		{
			Overlay->UnbindSampler();
			NorvaSettingsUI::RemoveFromScreen(Overlay);
		}
		return;
	}
	const UNorvaSettingsUIProjectSettings* Settings = UNorvaSettingsUIProjectSettings::Get();
	if (!Overlay)
	{
		UClass* Class = NorvaSettingsUI::ResolveWidgetClass(Settings->PerformanceOverlayClass, UNorvaSettingsPerformanceOverlay::StaticClass(),
			LOCTEXT("OverlayField", "Plugins > Norva Settings Screen > Performance Overlay Class"));
		Overlay = Cast<UNorvaSettingsPerformanceOverlay>(CreateWidget(GetGameInstance(), Class));
		if (!Overlay)
		{
			return;
		}
	}
	// Order matters here: the corner is set before placing, the level before measuring and
	// reading, and the lines are built before MeasureColumns gives their boxes a width.
	Overlay->SetCorner(Settings->PerformanceOverlayCorner);
	Overlay->PlaceInCorner();
	Overlay->SetLevel(Level);
	Overlay->BuildLines();
	Overlay->MeasureColumns(Overlay->GetThemeView());
	// Passes the overlay's own last readings back in, so the lines match the new level at once.
	Overlay->SetReadings(Overlay->GetStatistics(), nullptr, Overlay->GetVideoMemory());
	if (!NorvaSettingsUI::IsOnScreen(Overlay)
		&& !NorvaSettingsUI::ShowOnScreen(Overlay, UNorvaSettingsCoreUISettings::Get()->GetViewportZOrder() + ZOrderAboveScreens))
	{
		Overlay->UnbindSampler();
		return;
	}
	// Keeps a binding that already runs, so repeated refreshes do not restart the capture.
	Overlay->BindSampler(Subsystem);
}

bool UNorvaSettingsOverlaySubsystem::IsOverlayShown() const { return Overlay && NorvaSettingsUI::IsOnScreen(Overlay); }

void UNorvaSettingsOverlaySubsystem::AddHidingScreen(UObject* Screen)
{
	if (Screen && !HidingScreens.ContainsByPredicate([Screen](const TWeakObjectPtr<UObject>& Entry) { return Entry.Get() == Screen; }))
	{
		HidingScreens.Add(Screen);
		Refresh();
	}
}

void UNorvaSettingsOverlaySubsystem::RemoveHidingScreen(UObject* Screen)
{
	const int32 Before = HidingScreens.Num();
	HidingScreens.RemoveAll([Screen](const TWeakObjectPtr<UObject>& Entry) { return !Entry.IsValid() || Entry.Get() == Screen; });
	// Dead entries are dropped along with the screen, so a changed count can also come from them.
	if (HidingScreens.Num() != Before)
	{
		Refresh();
	}
}

#undef LOCTEXT_NAMESPACE
