/*
 * Runs a player's view and input as the showcase moves between the menu, play and a view of a
 * showcased setting. ReceivedPlayer decides the start state once and adds the input contexts;
 * EnterPlay, ReturnToMenu, BeginShowcaseView and EndShowcaseView change the state afterwards. The
 * flags bInMenu, bEnteringPlay and bShowcaseView are shared by the input checks and the camera
 * overrides, and are set before the view moves. The class moves its own view through
 * PlayerCameraManager directly, because its SetViewTarget override turns requests away while the
 * menu or a showcase holds the view.
 */
#include "Game/NorvaLabPlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Pawn.h"
#include "Game/NorvaLabGameSettings.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "UserSettings/EnhancedInputUserSettings.h"

namespace
{
constexpr int32 SeverityError = 1;
constexpr float CutFadeSeconds = 0.1f;
} // namespace

ANorvaLabPlayerController::ANorvaLabPlayerController() = default;

// Walks the world's actors at each call and returns the first one with the configured tag. Nothing
// is cached, so the result follows actors that appear or go. Null means no tag, no world or no
// such actor, and callers then do without a menu camera.
AActor* ANorvaLabPlayerController::FindMenuCamera() const
{
	const FName Tag = UNorvaLabGameSettings::Get()->MenuCameraTag;
	const UWorld* World = GetWorld();
	if (Tag.IsNone() || !World)
	{
		return nullptr;
	}
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		if (It->ActorHasTag(Tag))
		{
			return *It;
		}
	}
	return nullptr;
}

// True only for the first local player, so further local players go straight into play.
bool ANorvaLabPlayerController::IsShowcaseStart() const
{
	if (!UNorvaLabGameSettings::Get()->bStartInMenu)
	{
		return false;
	}
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	const UGameInstance* GameInstance = LocalPlayer ? LocalPlayer->GetGameInstance() : nullptr;
	return GameInstance && GameInstance->GetFirstGamePlayer() == LocalPlayer && FindMenuCamera();
}

void ANorvaLabPlayerController::ReceivedPlayer()
{
	Super::ReceivedPlayer();
	// The start is decided once, so a later call cannot send a player back to the menu, while the
	// input contexts are gathered again each time.
	if (!bStartDecided)
	{
		DecideStart();
	}
	AddInputContexts();
}

void ANorvaLabPlayerController::DecideStart()
{
	bStartDecided = true;
	const UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GetGameInstance());
	if (IsShowcaseStart() && Products && Products->ShouldShowHub())
	{
		bInMenu = true;
		PutViewAtOnce(FindMenuCamera());
		return;
	}
	// In play; the menus decide what to show.
	bInMenu = false;
}

// Gathers the mapping contexts the products name, or the default one if they name none, and adds
// them to the local player's input. A context that does not load is reported and skipped, and the
// others are still added.
void ANorvaLabPlayerController::AddInputContexts()
{
	UEnhancedInputLocalPlayerSubsystem* Input = ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(GetLocalPlayer());
	if (!Input)
	{
		return;
	}
	const UNorvaLabGameSettings* Settings = UNorvaLabGameSettings::Get();

	TArray<TSoftObjectPtr<UInputMappingContext>> Contexts;
	if (const UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GetGameInstance()))
	{
		for (const UNorvaLabProduct* Product : Products->GetProducts())
		{
			TArray<TSoftObjectPtr<UInputMappingContext>> Named;
			Product->AddInputContexts(Named);
			for (const TSoftObjectPtr<UInputMappingContext>& Context : Named)
			{
				// Two products may name the same context. The first mention keeps its place, which
				// also sets its priority below.
				if (!Context.IsNull() && !Contexts.Contains(Context))
				{
					Contexts.Add(Context);
				}
			}
		}
	}

	if (Contexts.Num() > 0)
	{
		// Products that bring their own keys replace the showcase's defaults.
		if (const UInputMappingContext* Default = Settings->DefaultContext.Get())
		{
			// Get returns the default only if it is already loaded. One that was never loaded
			// cannot have been added, so there is nothing to remove in that case.
			Input->RemoveMappingContext(Default);
		}
	}
	else if (!Settings->DefaultContext.IsNull())
	{
		Contexts.Add(Settings->DefaultContext);
	}

	FModifyContextOptions Options;
	// A key already held when the contexts change does nothing until it is let go, so the press
	// that led here does not also trigger a game action.
	Options.bIgnoreAllPressedKeysUntilRelease = true;
	Options.bForceImmediately = false;
	Options.bNotifyUserSettings = false;
	for (int32 Index = 0; Index < Contexts.Num(); ++Index)
	{
		UInputMappingContext* Context = Contexts[Index].LoadSynchronous();
		if (!Context)
		{
			NorvaSettingsCore::ReportSetupProblem(Settings, SeverityError,
				FText::Format(NSLOCTEXT("NorvaLabPlayerController", "MissingContext", "Norva Showcase: the mapping context {0} cannot be loaded, so its keys do nothing."),
					FText::FromString(Contexts[Index].ToString())),
				NSLOCTEXT("NorvaLabPlayerController", "MissingContextFix",
					"Check the context the product names (Get Input Contexts) or the one in Project Settings > Plugins > Norva Showcase Game."));
			continue;
		}
		// The index is the priority, so a later context wins over an earlier one on a shared key:
		// three contexts get 0, 1 and 2. A skipped context leaves a gap, which does not change the
		// order.
		Input->AddMappingContext(Context, Index, Options);
		if (UEnhancedInputUserSettings* UserSettings = Input->GetUserSettings())
		{
			// Registered by hand because the options above turn off the notification that would do
			// it.
			UserSettings->RegisterInputMappingContext(Context);
		}
	}
}

void ANorvaLabPlayerController::SetupInputComponent()
{
	Super::SetupInputComponent();
	UEnhancedInputComponent* Input = Cast<UEnhancedInputComponent>(InputComponent);
	const UInputAction* Pause = Input ? UNorvaLabGameSettings::LoadAction(UNorvaLabGameSettings::Get()->PauseAction) : nullptr;
	if (Pause)
	{
		// Started fires once for a press, so holding the key does not ask for a pause on every
		// frame.
		Input->BindAction(Pause, ETriggerEvent::Started, this, &ANorvaLabPlayerController::HandlePause);
	}
}

void ANorvaLabPlayerController::HandlePause() { OnPauseRequested.Broadcast(); }

// The engine's own ignore state can add to these flags but not lift them, so input stays off until
// the menu, the blend or the showcase is over.
bool ANorvaLabPlayerController::IsMoveInputIgnored() const { return bInMenu || bEnteringPlay || bShowcaseView || Super::IsMoveInputIgnored(); }

bool ANorvaLabPlayerController::IsLookInputIgnored() const { return bInMenu || bEnteringPlay || bShowcaseView || Super::IsLookInputIgnored(); }

// Drops view changes asked for from elsewhere, such as those that come with possessing a pawn,
// while the menu or a showcase holds the view. If the holding actor no longer exists the request
// goes through, so the view is not stuck.
void ANorvaLabPlayerController::SetViewTarget(AActor* NewViewTarget, FViewTargetTransitionParams TransitionParams)
{
	// The menu camera and the setting showcase keep the view while they have it.
	if ((bInMenu && FindMenuCamera()) || (bShowcaseView && ShowcaseViewTarget.IsValid()))
	{
		return;
	}
	Super::SetViewTarget(NewViewTarget, TransitionParams);
}

// The engine calls this to pick a camera by itself. In the menu the menu camera is put back
// instead, and during a showcase the current view is left alone.
void ANorvaLabPlayerController::AutoManageActiveCameraTarget(AActor* SuggestedTarget)
{
	if (bInMenu)
	{
		if (AActor* MenuCamera = FindMenuCamera())
		{
			PutViewAtOnce(MenuCamera);
			return;
		}
	}
	if (bShowcaseView && ShowcaseViewTarget.IsValid())
	{
		return;
	}
	Super::AutoManageActiveCameraTarget(SuggestedTarget);
}

// Possession runs here on the server, and AcknowledgePossession covers the owning client. Both
// mark a camera cut, so effects that build on earlier frames, such as motion blur, do not smear
// across the jump.
void ANorvaLabPlayerController::OnPossess(APawn* InPawn)
{
	Super::OnPossess(InPawn);
	if (IsLocalController() && PlayerCameraManager)
	{
		PlayerCameraManager->SetGameCameraCutThisFrame();
	}
}

void ANorvaLabPlayerController::AcknowledgePossession(APawn* P)
{
	Super::AcknowledgePossession(P);
	if (IsLocalController() && PlayerCameraManager)
	{
		PlayerCameraManager->SetGameCameraCutThisFrame();
	}
}

void ANorvaLabPlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	RemoveBlendBinding();
	Super::EndPlay(EndPlayReason);
}

// Leaves the menu for the pawn, by a blend or a cut. OnEnteredPlay follows at the end of the
// blend, or at once if there is none. Calls outside the menu do nothing.
void ANorvaLabPlayerController::EnterPlay(bool bCut)
{
	if (!bInMenu || bEnteringPlay)
	{
		return;
	}
	// Cleared before the view moves; otherwise AutoManageActiveCameraTarget would put the menu
	// camera back.
	bInMenu = false;
	// Without a pawn the controller itself is the view target.
	AActor* Target = GetPawn() ? static_cast<AActor*>(GetPawn()) : this;
	const float Seconds = UNorvaLabGameSettings::Get()->EnterPlaySeconds;
	if (!bCut && Seconds > 0.f && PlayerCameraManager)
	{
		LastEnterPlaySeconds = Seconds;
		bEnteringPlay = true;
		RemoveBlendBinding();
		// Bound before the blend starts, so its end cannot be missed.
		BlendCompleteHandle = PlayerCameraManager->OnBlendComplete().AddUObject(this, &ANorvaLabPlayerController::FinishEnterPlay);
		BlendViewTo(Target, Seconds);
		return;
	}
	// A blend is wanted but there is no camera manager to run it. No completion would ever arrive,
	// so play begins right away.
	if (!bCut && Seconds > 0.f)
	{
		PutViewAtOnce(Target);
		FinishEnterPlay();
		return;
	}
	LastEnterPlaySeconds = 0.f;
	PutViewAtOnce(Target);
	FadeFromBlack();
	FinishEnterPlay();
}

// The binding goes first, because a later blend, such as the one back to the menu, would otherwise
// end up here too. The flag is cleared before the broadcast, so listeners already find input open
// to play.
void ANorvaLabPlayerController::FinishEnterPlay()
{
	RemoveBlendBinding();
	bEnteringPlay = false;
	OnEnteredPlay.Broadcast();
}

// Takes the view back to the menu camera from play, from a running blend or from a showcase.
// Without a menu camera nothing changes, not even the flags.
void ANorvaLabPlayerController::ReturnToMenu(bool bCut)
{
	AActor* MenuCamera = FindMenuCamera();
	if (!MenuCamera)
	{
		return;
	}
	// A blend into play that is still running never completes now.
	RemoveBlendBinding();
	bInMenu = true;
	bEnteringPlay = false;
	bShowcaseView = false;
	ShowcaseViewTarget.Reset();
	const float Seconds = UNorvaLabGameSettings::Get()->EnterPlaySeconds;
	if (!bCut && Seconds > 0.f && PlayerCameraManager)
	{
		BlendViewTo(MenuCamera, Seconds);
		return;
	}
	PutViewAtOnce(MenuCamera);
	if (bCut)
	{
		FadeFromBlack();
	}
}

// Gives the view to an actor during play. Asking again for the same actor is ignored, so its blend
// does not restart, while another actor takes over from the current one.
void ANorvaLabPlayerController::BeginShowcaseView(AActor* ViewActor, float Seconds)
{
	if (!ViewActor || bInMenu || bEnteringPlay || (bShowcaseView && ShowcaseViewTarget.Get() == ViewActor))
	{
		return;
	}
	bShowcaseView = true;
	ShowcaseViewTarget = ViewActor;
	MoveShowcaseView(ViewActor, Seconds);
}

void ANorvaLabPlayerController::EndShowcaseView(float Seconds)
{
	if (!bShowcaseView)
	{
		return;
	}
	// The state is cleared before the view moves, so the showcase no longer holds on to the
	// camera. In the menu the view stays where it is.
	bShowcaseView = false;
	ShowcaseViewTarget.Reset();
	if (bInMenu)
	{
		return;
	}
	MoveShowcaseView(GetPawn() ? static_cast<AActor*>(GetPawn()) : this, Seconds);
}

// Blends if there is time to do so, and otherwise jumps and marks a camera cut.
void ANorvaLabPlayerController::MoveShowcaseView(AActor* Target, float Seconds)
{
	if (Seconds > 0.f && PlayerCameraManager)
	{
		BlendViewTo(Target, Seconds);
		return;
	}
	PutViewAtOnce(Target);
	if (PlayerCameraManager)
	{
		PlayerCameraManager->SetGameCameraCutThisFrame();
	}
}

void ANorvaLabPlayerController::RemoveBlendBinding()
{
	if (BlendCompleteHandle.IsValid() && PlayerCameraManager)
	{
		PlayerCameraManager->OnBlendComplete().Remove(BlendCompleteHandle);
	}
	// Reset even when there is no manager left, so a repeated call finds nothing to remove.
	BlendCompleteHandle.Reset();
}

void ANorvaLabPlayerController::PutViewAtOnce(AActor* Target)
{
	if (!PlayerCameraManager)
	{
		return;
	}
	FViewTargetTransitionParams Params;
	// A blend time of 0 switches at once; the curve settings below then have no effect.
	Params.BlendTime = 0.f;
	Params.BlendFunction = VTBlend_Cubic;
	Params.BlendExp = 2.f;
	Params.bLockOutgoing = false;
	PlayerCameraManager->SetViewTarget(Target, Params);
}

// Needs a PlayerCameraManager, which each caller tests for first.
void ANorvaLabPlayerController::BlendViewTo(AActor* Target, float Seconds)
{
	FViewTargetTransitionParams Params;
	Params.BlendTime = Seconds;
	Params.BlendFunction = VTBlend_EaseInOut;
	// An exponent of 3 makes the move start and end gently: after a quarter of the time the view
	// has covered about 6 percent of the way, and half of it at the midpoint.
	Params.BlendExp = 3.f;
	Params.bLockOutgoing = false;
	PlayerCameraManager->SetViewTarget(Target, Params);
}

void ANorvaLabPlayerController::FadeFromBlack()
{
	if (PlayerCameraManager)
	{
		// Goes from full black to clear, which softens a cut. Sound is not faded, and nothing is
		// held once the fade ends.
		PlayerCameraManager->StartCameraFade(1.f, 0.f, CutFadeSeconds, FLinearColor::Black, false, false);
	}
}
