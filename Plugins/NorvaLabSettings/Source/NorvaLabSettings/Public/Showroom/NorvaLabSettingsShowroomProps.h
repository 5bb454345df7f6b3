#pragma once
// The showroom's props: a post that plays a recorded reading with timed
// subtitles through the framework's subtitle subsystem (each queued line also
// shown to the engine panel as a call), the data of one reading, and a mesh
// that turns steadily about the world's up axis.

#include "CoreMinimal.h"
#include "Engine/DataAsset.h"
#include "Engine/StaticMeshActor.h"
#include "Game/NorvaLabInteractable.h"
#include "TimerManager.h"
#include "NorvaLabSettingsShowroomProps.generated.h"

class APawn;
class UAudioComponent;
class USoundBase;

USTRUCT(BlueprintType)
struct FNorvaLabSettingsVoiceCue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Text;
	/** Seconds from the start of the reading. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float StartSeconds = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float DurationSeconds = 3.f;
};

/** One reading: its sound, who speaks and the timed lines, in ascending start order. */
UCLASS(BlueprintType)
class UNorvaLabSettingsVoiceLine : public UDataAsset
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TObjectPtr<USoundBase> Sound;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Speaker;
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TArray<FNorvaLabSettingsVoiceCue> Cues;
};

UCLASS()
class ANorvaLabSettingsAnnouncementPost : public AStaticMeshActor, public INorvaLabInteractable
{
	GENERATED_BODY()

public:
	ANorvaLabSettingsAnnouncementPost();

	FText GetInteractLabel() const override;
	/** Starts the reading again from its beginning, for the user's player. */
	void Interact(APawn* User) override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	/** Stops the sound, the timer and the subtitles still queued. */
	void Stop();

	int32 GetNextCue() const { return NextCue; }
	const TArray<int32>& GetQueuedCueIds() const { return QueuedCueIds; }
	int32 GetListenerIndex() const { return ListenerIndex; }
	bool IsCueTimerActive() const;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Instanced)
	TObjectPtr<UAudioComponent> Speaker;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TObjectPtr<UNorvaLabSettingsVoiceLine> VoiceLine;

private:
	/** Shows every cue whose start has come, Elapsed seconds into the reading, and waits for the next. */
	void ShowCues(float Elapsed);
	void HandleCueTimer();

	FTimerHandle CueTimer;
	double StartTime = 0.0;
	int32 NextCue = 0;
	TArray<int32> QueuedCueIds;
	int32 ListenerIndex = -1;
};

/** Turns at DegreesPerSecond about the world's up axis from its placed rotation; the angle follows world time. */
UCLASS()
class ANorvaLabSettingsTurningMesh : public AStaticMeshActor
{
	GENERATED_BODY()

public:
	ANorvaLabSettingsTurningMesh();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;

	UPROPERTY(EditAnywhere)
	float DegreesPerSecond = 0.f;

private:
	FQuat BaseRotation = FQuat::Identity;
	bool bBaseCaptured = false;
	double StartTime = 0.0;
};
