/*
 * Drives two showroom actors. Using the post plays a voice line's sound and queues its subtitle
 * cues in time with it: Interact resets through Stop, notes the world time and calls ShowCues,
 * which shows the cues that are due and sets a one-shot timer for the next; HandleCueTimer feeds
 * the elapsed time back into ShowCues until the cues run out. NextCue, StartTime and QueuedCueIds
 * carry the progress between those calls, and EndPlay ends a running reading. The turning mesh
 * stores its placed rotation at BeginPlay and sets its rotation on each Tick from the elapsed
 * time.
 */
#include "Showroom/NorvaLabSettingsShowroomProps.h"

#include "Components/AudioComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "NorvaLabFunctions.h"
#include "Sound/SoundBase.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsAnnouncementPost"

namespace
{
/** Cues this close to their start count as due, so timer rounding never holds one back a whole step. */
const float CueSlack = 0.001f;
} // namespace

ANorvaLabSettingsAnnouncementPost::ANorvaLabSettingsAnnouncementPost()
{
	Speaker = CreateDefaultSubobject<UAudioComponent>(TEXT("Speaker"));
	Speaker->SetupAttachment(GetRootComponent());
	// Keeps the component silent until Interact calls Play; an auto-activating one would start by
	// itself.
	Speaker->bAutoActivate = false;
}

FText ANorvaLabSettingsAnnouncementPost::GetInteractLabel() const { return LOCTEXT("Label", "Play the Reading"); }

// Using the post during a reading starts it over. Stop runs before the voice line is checked, so
// the previous reading ends even when there is no new one to play.
void ANorvaLabSettingsAnnouncementPost::Interact(APawn* User)
{
	const APlayerController* PC = User ? Cast<APlayerController>(User->GetController()) : nullptr;
	const ULocalPlayer* Player = PC ? PC->GetLocalPlayer() : nullptr;
	// -1 stands for a user without a local player, such as a null pawn or one without a player
	// controller. The index ends up in the event record of each cue.
	ListenerIndex = Player ? Player->GetLocalPlayerIndex() : -1;
	Stop();
	UWorld* World = GetWorld();
	if (!World || !VoiceLine)
	{
		return;
	}
	StartTime = World->GetTimeSeconds();
	if (VoiceLine->Sound && Speaker)
	{
		Speaker->SetSound(VoiceLine->Sound);
		Speaker->Play(0.f);
	}
	// Shows the cues that start at 0 at once, without waiting for a timer, and schedules the first
	// later one.
	ShowCues(0.f);
}

void ANorvaLabSettingsAnnouncementPost::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// The subtitle subsystem belongs to the game instance and can outlive this actor, so the
	// queued lines are withdrawn while their ids are still known.
	Stop();
	Super::EndPlay(EndPlayReason);
}

bool ANorvaLabSettingsAnnouncementPost::IsCueTimerActive() const
{
	const UWorld* World = GetWorld();
	return World && World->GetTimerManager().IsTimerActive(CueTimer);
}

void ANorvaLabSettingsAnnouncementPost::Stop()
{
	if (UWorld* World = GetWorld())
	{
		if (World->GetTimerManager().IsTimerActive(CueTimer))
		{
			World->GetTimerManager().ClearTimer(CueTimer);
		}
	}
	if (Speaker)
	{
		Speaker->Stop();
	}
	const UGameInstance* GameInstance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
	if (UNorvaSettingsSubtitleSubsystem* Subtitles = GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsSubtitleSubsystem>() : nullptr)
	{
		// Holds the id of each line queued since the last Stop, so lines queued by others are left
		// alone.
		for (const int32 CueId : QueuedCueIds)
		{
			Subtitles->StopSubtitle(CueId);
		}
	}
	QueuedCueIds.Empty();
	NextCue = 0;
}

void ANorvaLabSettingsAnnouncementPost::HandleCueTimer()
{
	// Elapsed time is measured from StartTime rather than summed from the delays, so late timer
	// calls do not add up to a drift against the sound.
	const UWorld* World = GetWorld();
	ShowCues(World ? float(World->GetTimeSeconds() - StartTime) : 0.f);
}

// Catches up on each due cue in one call, then waits for the next. With cues at 0, 2.5, 2.5 and 6
// and Elapsed 2.4995, the slack gives 2.5005, so both cues at 2.5 show, and the next delay is
// 3.5005 seconds.
void ANorvaLabSettingsAnnouncementPost::ShowCues(float Elapsed)
{
	if (!VoiceLine)
	{
		return;
	}
	UWorld* World = GetWorld();
	const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
	UNorvaSettingsSubtitleSubsystem* Subtitles = GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsSubtitleSubsystem>() : nullptr;
	const TArray<FNorvaLabSettingsVoiceCue>& Cues = VoiceLine->Cues;
	// Relies on Cues being sorted by StartSeconds: the loop stops at the first cue that is not
	// due, so an earlier one listed behind it would wait too.
	while (NextCue < Cues.Num() && Elapsed + CueSlack >= Cues[NextCue].StartSeconds)
	{
		const int32 Index = NextCue++;
		const FNorvaLabSettingsVoiceCue& Cue = Cues[Index];
		// The cue still counts as passed without a subtitle subsystem, so the loop goes on and the
		// timer is set for a later cue.
		if (!Subtitles)
		{
			continue;
		}
		FNorvaSettingsSubtitleCue Line;
		Line.Text = Cue.Text;
		// The speaker is named once, on the line that opens the reading.
		Line.Speaker = Index == 0 ? VoiceLine->Speaker : FText();
		Line.SpeakerColor = FLinearColor(0.f, 0.f, 0.f, 0.f);
		const int32 CueId = Subtitles->QueueSubtitle(Line, Cue.DurationSeconds);
		QueuedCueIds.Add(CueId);

		if (UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(this))
		{
			// The engine panel shows the call just made, as if the event subsystem had seen it.
			FNorvaLabEventRecord Record;
			Record.Owner = Subtitles->GetClass()->GetFName();
			Record.Member = FName(TEXT("QueueSubtitle"));
			Record.Kind = ENorvaLabCardKind::Call;
			Record.PlayerIndex = ListenerIndex;
			Record.Count = 1;
			Record.Time = 0.0;
			const auto AddPin = [&Record](const TCHAR* Name, ENorvaLabPinFamily Family, bool bInput, const FString& Value) {
				FNorvaLabPin Pin;
				Pin.Name = FName(Name);
				Pin.Family = Family;
				Pin.bInput = bInput;
				Pin.Value = Value;
				Record.Pins.Add(Pin);
			};
			AddPin(TEXT("Cue"), ENorvaLabPinFamily::Struct, true, FString::Printf(TEXT("\"%s\""), *Cue.Text.ToString()));
			AddPin(TEXT("Duration"), ENorvaLabPinFamily::Float, true, FString::SanitizeFloat(Cue.DurationSeconds));
			AddPin(TEXT("ReturnValue"), ENorvaLabPinFamily::Integer, false, FString::FromInt(CueId));
			Record.Source = Subtitles;
			Events->RecordEvent(Record);
		}
	}
	if (!World)
	{
		return;
	}
	// The handle carries at most one pending call, and after the last cue none is left, which is
	// how IsCueTimerActive turns false.
	World->GetTimerManager().ClearTimer(CueTimer);
	if (NextCue < Cues.Num())
	{
		// Keeps the delay above zero, because the engine's timer manager sets no timer for a rate
		// of zero or less.
		const float Delay = FMath::Max(CueSlack, Cues[NextCue].StartSeconds - Elapsed);
		NorvaLab::SetObjectTimer(World->GetTimerManager(), CueTimer, this, &ANorvaLabSettingsAnnouncementPost::HandleCueTimer, Delay, false);
	}
}

#undef LOCTEXT_NAMESPACE

ANorvaLabSettingsTurningMesh::ANorvaLabSettingsTurningMesh()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.bStartWithTickEnabled = true;
	if (USceneComponent* Root = GetRootComponent())
	{
		// The engine refuses to move a component that is not movable during play, so Tick's
		// rotation would have no effect.
		Root->SetMobility(EComponentMobility::Movable);
	}
}

void ANorvaLabSettingsTurningMesh::BeginPlay()
{
	Super::BeginPlay();
	const USceneComponent* Root = GetRootComponent();
	BaseRotation = Root ? Root->GetComponentQuat() : FQuat::Identity;
	bBaseCaptured = true;
	const UWorld* World = GetWorld();
	StartTime = World ? World->GetTimeSeconds() : 0.0;
}

void ANorvaLabSettingsTurningMesh::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	const UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	// Covers a Tick that arrives before BeginPlay; without a captured base the mesh would turn
	// from an unset rotation.
	if (!bBaseCaptured)
	{
		const USceneComponent* Root = GetRootComponent();
		BaseRotation = Root ? Root->GetComponentQuat() : FQuat::Identity;
		bBaseCaptured = true;
	}
	// From elapsed world time, not summed deltas: the frame rate does not change the speed and a paused world stands still.
	double Angle = FMath::Fmod((World->GetTimeSeconds() - StartTime) * double(DegreesPerSecond), 360.0);
	// Fmod keeps the sign of its input, so a negative speed needs the shift: -90 degrees per
	// second after 5 seconds is -450, which becomes -90 and then 270.
	if (Angle < 0.0)
	{
		Angle += 360.0;
	}
	const FQuat Yaw(FVector(0.0, 0.0, 1.0), Angle * 3.14159265358979323846 / 180.0);
	// With the yaw on the left, the base rotation applies first and the turn goes around the
	// world's vertical axis, so a mesh placed at a tilt keeps its tilt while turning.
	SetActorRotation(Yaw * BaseRotation, ETeleportType::None);
}
