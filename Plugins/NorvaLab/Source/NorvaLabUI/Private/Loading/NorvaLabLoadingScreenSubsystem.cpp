/*
 * Shows a loading screen while one game instance changes maps, by one of two routes. When the
 * project settings and the engine allow it, the movie player is handed a widget as it prepares a
 * load; otherwise the same kind of widget is laid over the game viewport. Engine delegates bound
 * in Initialize and released in Deinitialize drive both routes, with the map, travel and network
 * handlers ending in ShowLoadingScreen or HideLoadingScreen. OverlayWidget is the shared state: it
 * is valid exactly while the overlay counts as up.
 */
#include "Loading/NorvaLabLoadingScreenSubsystem.h"

#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/UserInterfaceSettings.h"
#include "Engine/World.h"
#include "Loading/SNorvaLabLoadingScreen.h"
#include "MoviePlayer.h"
#include "NorvaLabProjectSettings.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "UObject/UObjectGlobals.h"

#define LOCTEXT_NAMESPACE "NorvaLabLoadingScreen"

UNorvaLabLoadingScreenSubsystem* UNorvaLabLoadingScreenSubsystem::Get(const UObject* WorldContextObject)
{
	const UWorld* World = GEngine && WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	return GameInstance ? GameInstance->GetSubsystem<UNorvaLabLoadingScreenSubsystem>() : nullptr;
}

// Decides the route for ordinary map loads. Both load handlers ask it again at load time, so they
// do not both act on the same settings.
bool UNorvaLabLoadingScreenSubsystem::UsesMoviePlayer()
{
	const UNorvaLabProjectSettings* Settings = UNorvaLabProjectSettings::Get();
	return Settings->bShowLoadingScreen && Settings->bUseMoviePlayer && IsMoviePlayerEnabled() && GetMoviePlayer();
}

// Dedicated servers draw nothing, so they get no subsystem and Get returns null there.
bool UNorvaLabLoadingScreenSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaLabLoadingScreenSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	if (UsesMoviePlayer())
	{
		PrepareHandle = GetMoviePlayer()->OnPrepareLoadingScreen().AddUObject(this, &UNorvaLabLoadingScreenSubsystem::HandlePrepareLoadingScreen);
	}
	PreLoadMapHandle = FCoreUObjectDelegates::PreLoadMapWithContext.AddUObject(this, &UNorvaLabLoadingScreenSubsystem::HandlePreLoadMap);
	PostLoadMapHandle = FCoreUObjectDelegates::PostLoadMapWithWorld.AddUObject(this, &UNorvaLabLoadingScreenSubsystem::HandlePostLoadMap);
	SeamlessTravelHandle = FWorldDelegates::OnSeamlessTravelStart.AddUObject(this, &UNorvaLabLoadingScreenSubsystem::HandleSeamlessTravelStart);
	if (GEngine)
	{
		TravelFailureHandle = GEngine->OnTravelFailure().AddUObject(this, &UNorvaLabLoadingScreenSubsystem::HandleTravelFailure);
		NetworkFailureHandle = GEngine->OnNetworkFailure().AddUObject(this, &UNorvaLabLoadingScreenSubsystem::HandleNetworkFailure);
	}
}

void UNorvaLabLoadingScreenSubsystem::Deinitialize()
{
	// This goes first, while the game instance's viewport may still be there to take the overlay
	// out of.
	HideLoadingScreen();
	if (PrepareHandle.IsValid() && GetMoviePlayer())
	{
		GetMoviePlayer()->OnPrepareLoadingScreen().Remove(PrepareHandle);
	}
	PrepareHandle.Reset();
	FCoreUObjectDelegates::PreLoadMapWithContext.Remove(PreLoadMapHandle);
	FCoreUObjectDelegates::PostLoadMapWithWorld.Remove(PostLoadMapHandle);
	FWorldDelegates::OnSeamlessTravelStart.Remove(SeamlessTravelHandle);
	if (GEngine)
	{
		GEngine->OnTravelFailure().Remove(TravelFailureHandle);
		GEngine->OnNetworkFailure().Remove(NetworkFailureHandle);
	}
	Super::Deinitialize();
}

// The load and travel delegates are global, so with several game instances in one process, as when
// playing in the editor, each subsystem hears the others' maps. A null world counts as not ours.
bool UNorvaLabLoadingScreenSubsystem::IsOurs(const UWorld* World) const { return World && World->GetGameInstance() == GetGameInstance(); }

void UNorvaLabLoadingScreenSubsystem::HandlePrepareLoadingScreen()
{
	IGameMoviePlayer* MoviePlayer = GetMoviePlayer();
	if (!MoviePlayer || !UsesMoviePlayer())
	{
		return;
	}
	FLoadingScreenAttributes Attributes;
	Attributes.WidgetLoadingScreen = MakeLoadingScreenWidget();
	Attributes.MinimumLoadingScreenDisplayTime = UNorvaLabProjectSettings::Get()->MinimumLoadingScreenSeconds;
	// The movie player takes the screen down itself after loading and the minimum time, so nothing
	// here has to stop it.
	Attributes.bAutoCompleteWhenLoadingCompletes = true;
	Attributes.MoviePaths.Reset();
	MoviePlayer->SetupLoadingScreen(Attributes);
	// The movie player does not pick up the game viewport's interface scale, so it is given the
	// scale for the current viewport size; otherwise text and spacing would differ from the game's
	// interface.
	if (UGameViewportClient* Viewport = GetGameInstance()->GetGameViewportClient())
	{
		FVector2D Size;
		Viewport->GetViewportSize(Size);
		MoviePlayer->SetViewportDPIScale(
			GetDefault<UUserInterfaceSettings>()->GetDPIScaleBasedOnSize(FIntPoint(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y))));
	}
}

void UNorvaLabLoadingScreenSubsystem::HandlePreLoadMap(const FWorldContext& Context, const FString&)
{
	if (Context.OwningGameInstance == GetGameInstance() && UNorvaLabProjectSettings::Get()->bShowLoadingScreen && !UsesMoviePlayer())
	{
		ShowLoadingScreen();
	}
}

// Seamless travel uses the overlay even when the movie player handles ordinary loads.
void UNorvaLabLoadingScreenSubsystem::HandleSeamlessTravelStart(UWorld* World, const FString&)
{
	if (IsOurs(World) && UNorvaLabProjectSettings::Get()->bShowLoadingScreen)
	{
		ShowLoadingScreen();
	}
}

void UNorvaLabLoadingScreenSubsystem::HandlePostLoadMap(UWorld* World)
{
	if (IsOurs(World))
	{
		HideLoadingScreen();
	}
}

// A failure with no world cannot be matched to an instance, so it hides the overlay as well;
// otherwise a load that does not finish could leave it up.
void UNorvaLabLoadingScreenSubsystem::HandleTravelFailure(UWorld* World, ETravelFailure::Type, const FString&)
{
	if (!World || IsOurs(World))
	{
		HideLoadingScreen();
	}
}

void UNorvaLabLoadingScreenSubsystem::HandleNetworkFailure(UWorld* World, UNetDriver*, ENetworkFailure::Type, const FString&)
{
	if (!World || IsOurs(World))
	{
		HideLoadingScreen();
	}
}

void UNorvaLabLoadingScreenSubsystem::ShowLoadingScreen()
{
	UGameViewportClient* Viewport = GetGameInstance()->GetGameViewportClient();
	// One overlay at a time: a second request while one is up keeps the widget already there.
	if (OverlayWidget.IsValid() || !Viewport)
	{
		return;
	}
	OverlayWidget = MakeLoadingScreenWidget();
	Viewport->AddViewportWidgetContent(OverlayWidget.ToSharedRef(), UNorvaLabProjectSettings::Get()->LoadingOverlayZOrder);
}

void UNorvaLabLoadingScreenSubsystem::HideLoadingScreen()
{
	if (!OverlayWidget.IsValid())
	{
		return;
	}
	if (UGameViewportClient* Viewport = GetGameInstance()->GetGameViewportClient())
	{
		Viewport->RemoveViewportWidgetContent(OverlayWidget.ToSharedRef());
	}
	// Reset even without a viewport, or the next ShowLoadingScreen would take the old widget for
	// one still up.
	OverlayWidget.Reset();
}

TSharedRef<SWidget> UNorvaLabLoadingScreenSubsystem::MakeLoadingScreenWidget() const
{
	// A set WidgetFactory replaces the standard screen on both routes.
	if (WidgetFactory)
	{
		return WidgetFactory();
	}
	const FNorvaSettingsCoreUIThemeView View = UNorvaSettingsCoreUIThemeSubsystem::MakeThemeView();
	FLinearColor Background = View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop);
	// Forced opaque, so the world behind cannot show through, whatever alpha the theme's backdrop
	// has.
	Background.A = 1.f;
	return SNew(SNorvaLabLoadingScreen)
		.BackgroundColor(Background)
		.TextColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Text))
		.AccentColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Accent))
		.Font(View.GetFont(ENorvaSettingsCoreUITextRole::Heading))
		.Text(LOCTEXT("Loading", "Loading"));
}

#undef LOCTEXT_NAMESPACE
