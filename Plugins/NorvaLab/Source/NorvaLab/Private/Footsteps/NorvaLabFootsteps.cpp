/*
 * Turns a character's movement over the ground into footstep sounds. InitializeComponent picks a
 * footstep set if none was assigned, and UpdateTicking then decides whether the component ticks at
 * all. Each tick adds the ground covered to Distance and plays a step when a full stride is
 * reached, while PlayLandingStep plays one for a fall and restarts the stride. Both go through
 * PlayStep, which finds the surface, picks a sound, fills LastStep, plays it and broadcasts
 * OnStep. Replacing the set must go through SetFootstepSet, because the stride, the recent picks
 * and the attenuation all belong to the old one.
 */
#include "Footsteps/NorvaLabFootsteps.h"

#include "Game/NorvaLabCharacterMovement.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"

#include "Components/CapsuleComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "Kismet/GameplayStatics.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "PhysicalMaterials/PhysicalMaterial.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundBase.h"

#define LOCTEXT_NAMESPACE "NorvaLabFootsteps"

namespace
{
constexpr int32 SeverityWarning = EMessageSeverity::Warning;

/** A level's package name as the product names it: play-in-editor copies carry "UEDPIE_<n>_" before the short name. */
FString WithoutPlayInEditorPrefix(const FString& PackageName)
{
	// Without a slash this stays at -1, so Path is empty and Short is the whole name.
	int32 Slash = INDEX_NONE;
	PackageName.FindLastChar('/', Slash);
	const FString Path = PackageName.Left(Slash + 1);
	FString Short = PackageName.Mid(Slash + 1);
	if (Short.StartsWith(TEXT("UEDPIE_"), ESearchCase::CaseSensitive))
	{
		// Starts just after the seven characters of "UEDPIE_". "/Game/Maps/UEDPIE_0_Arena" becomes
		// "/Game/Maps/Arena", but "UEDPIE_Arena" is kept whole because no digit follows the
		// prefix.
		int32 Index = 7;
		while (Index < Short.Len() && Short[Index] >= '0' && Short[Index] <= '9')
		{
			++Index;
		}
		if (Index > 7 && Index < Short.Len() && Short[Index] == '_')
		{
			Short = Short.Mid(Index + 1);
		}
	}
	return Path + Short;
}

float HorizontalSpeed(const UCharacterMovementComponent& Movement) { return float(FVector(Movement.Velocity.X, Movement.Velocity.Y, 0.0).Size()); }
} // namespace

UNorvaLabFootsteps::UNorvaLabFootsteps()
{
	// The engine calls InitializeComponent only on components that ask for it here.
	bWantsInitializeComponent = true;
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = false;
	// Only needs to differ between components.
	Random.Initialize(FMath::Rand());
}

ENorvaLabGait UNorvaLabFootsteps::GetGait() const
{
	const ACharacter* Character = Cast<ACharacter>(GetOwner());
	const UCharacterMovementComponent* Movement = Character ? Character->GetCharacterMovement() : nullptr;
	if (!Movement)
	{
		return ENorvaLabGait::Walking;
	}
	// Crouching is tested first, so a crouched character is never reported as sprinting, however
	// fast it moves.
	if (Character->bIsCrouched)
	{
		return ENorvaLabGait::Crouched;
	}
	const UNorvaLabCharacterMovement* LabMovement = Cast<UNorvaLabCharacterMovement>(Movement);
	// The speed test also catches a sprinter whose sprint flag is not set on this machine. With a
	// walking speed of 360 it takes more than 378, so small overshoots still count as walking.
	if ((LabMovement && LabMovement->IsSprinting()) || HorizontalSpeed(*Movement) > 1.05f * Movement->MaxWalkSpeed)
	{
		return ENorvaLabGait::Sprinting;
	}
	return ENorvaLabGait::Walking;
}

void UNorvaLabFootsteps::InitializeComponent()
{
	Super::InitializeComponent();
	if (!FootstepSet)
	{
		FootstepSet = ChooseSet();
	}
	UpdateTicking();
}

// Prefers the set of the product whose backdrop is the current level, and otherwise takes the
// first set that loads. Sets are loaded synchronously one by one until a match is found; a set
// that fails to load is reported and skipped. Returns null when no product offers a usable set.
UNorvaLabFootstepSet* UNorvaLabFootsteps::ChooseSet() const
{
	const UWorld* World = GetWorld();
	const UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(this);
	if (!Products)
	{
		return nullptr;
	}
	const FString Level = World ? WithoutPlayInEditorPrefix(World->GetOutermost()->GetName()) : FString();
	UNorvaLabFootstepSet* First = nullptr;
	for (UNorvaLabProduct* Product : Products->GetProducts())
	{
		const TSoftObjectPtr<UNorvaLabFootstepSet> Reference = Product->GetFootstepSet();
		if (Reference.IsNull())
		{
			continue;
		}
		UNorvaLabFootstepSet* Set = Reference.LoadSynchronous();
		if (!Set)
		{
			NorvaSettingsCore::ReportSetupProblem(Product, SeverityWarning,
				FText::Format(LOCTEXT("MissingSet", "Norva Showcase: the footstep set {0} cannot be loaded, so the players' steps are silent."),
					FText::FromString(Reference.ToString())),
				LOCTEXT("MissingSetFix", "Point the product's Get Footstep Set at an existing footstep set (it may have been renamed or deleted)."));
			continue;
		}
		if (Product->GetBackdrop().GetLongPackageName().Equals(Level, ESearchCase::IgnoreCase))
		{
			return Set;
		}
		if (!First)
		{
			First = Set;
		}
	}
	return First;
}

void UNorvaLabFootsteps::UpdateTicking()
{
	const UWorld* World = GetWorld();
	const bool bDedicated = World && World->GetNetMode() == NM_DedicatedServer;
	// A dedicated server has nobody to hear the steps, and without a set or a character owner a
	// tick would have nothing to do.
	SetComponentTickEnabled(FootstepSet != nullptr && !bDedicated && Cast<ACharacter>(GetOwner()) != nullptr);
}

void UNorvaLabFootsteps::SetFootstepSet(UNorvaLabFootstepSet* InSet)
{
	FootstepSet = InSet;
	// The attenuation was built from the old set's radii, and the recent picks are indices into
	// the old set's surfaces and sounds, so neither may outlive it.
	OtherPlayersAttenuation = nullptr;
	RecentPicks.Empty();
	bStepping = false;
	Distance = 0.f;
	UpdateTicking();
}

void UNorvaLabFootsteps::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	const ACharacter* Character = Cast<ACharacter>(GetOwner());
	const UCharacterMovementComponent* Movement = Character ? Character->GetCharacterMovement() : nullptr;
	if (!Movement || !FootstepSet)
	{
		return;
	}
	const ENorvaLabGait Gait = GetGait();
	float StrideSeconds = FootstepSet->WalkingStride;
	float TopSpeed = Movement->MaxWalkSpeed;
	float Decibels = 0.f;
	if (Gait == ENorvaLabGait::Sprinting)
	{
		StrideSeconds = FootstepSet->SprintingStride;
		const UNorvaLabCharacterMovement* LabMovement = Cast<UNorvaLabCharacterMovement>(Movement);
		TopSpeed = LabMovement ? LabMovement->MaxSprintSpeed : Movement->MaxWalkSpeed;
		Decibels = FootstepSet->SprintingVolume;
	}
	else if (Gait == ENorvaLabGait::Crouched)
	{
		StrideSeconds = FootstepSet->CrouchedStride;
		TopSpeed = Movement->MaxWalkSpeedCrouched;
		Decibels = FootstepSet->CrouchedVolume;
	}
	if (DeltaTime <= 0.f)
	{
		return;
	}
	const float Speed = HorizontalSpeed(*Movement);
	// The stride is timed at the gait's top speed and then used as a length. At a top speed of 360
	// and 0.5 seconds it is 180 units, so a character moving at 180 steps once a second.
	const float StrideDistance = TopSpeed * StrideSeconds;
	if (Movement->IsMovingOnGround() && Speed >= FootstepSet->MinimumSpeed && StrideDistance > 0.f)
	{
		if (!bStepping)
		{
			// The first step of a run comes after half a stride.
			bStepping = true;
			Distance = StrideDistance * 0.5f;
		}
		Distance += Speed * DeltaTime;
		if (Distance >= StrideDistance)
		{
			// Keeps the remainder so the rhythm does not drift with the frame rate: 190 of 180
			// units carries 10 over. A frame that spans several strides still plays a single step.
			Distance = FMath::Fmod(Distance, StrideDistance);
			PlayStep(Gait, Decibels, false);
		}
		return;
	}
	// Reached when the character stops, slows below the minimum speed or leaves the ground; the
	// next run then starts afresh with its half stride.
	bStepping = false;
	Distance = 0.f;
}

void UNorvaLabFootsteps::PlayLandingStep(float FallHeight)
{
	if (!FootstepSet || FallHeight < FootstepSet->LandingDrop)
	{
		return;
	}
	PlayStep(GetGait(), FootstepSet->LandingVolume, true);
	// The landing counts as a step, so the next one comes half a stride later instead of right on
	// top of it.
	bStepping = false;
	Distance = 0.f;
}

// Returns the index of the first surface entry whose physical material is under the character, or
// INDEX_NONE for the fallback surface. It reads FootstepSet unchecked, so the caller must have
// tested it, as PlayStep does.
int32 UNorvaLabFootsteps::FindSurface() const
{
	const ACharacter* Character = Cast<ACharacter>(GetOwner());
	const UCapsuleComponent* Capsule = Character ? Character->GetCapsuleComponent() : nullptr;
	UWorld* World = GetWorld();
	if (!Capsule || !World)
	{
		return INDEX_NONE;
	}
	const FVector Start = Capsule->GetComponentLocation();
	// From the capsule's centre to 50 units below its bottom: a half height of 88 gives a trace of
	// 138 units.
	const FVector End = Start - FVector(0.0, 0.0, Capsule->GetScaledCapsuleHalfHeight() + 50.0);
	FCollisionQueryParams Params(FName("NorvaLabFootsteps"), false, Character);
	// Without this the hit carries no physical material and every step would use the fallback.
	Params.bReturnPhysicalMaterial = true;
	FHitResult Hit;
	if (!World->LineTraceSingleByChannel(Hit, Start, End, Capsule->GetCollisionObjectType(), Params))
	{
		return INDEX_NONE;
	}
	const UPhysicalMaterial* Material = Hit.PhysMaterial.Get();
	if (!Material)
	{
		return INDEX_NONE;
	}
	for (int32 Index = 0; Index < FootstepSet->Surfaces.Num(); ++Index)
	{
		if (FootstepSet->Surfaces[Index].PhysicalMaterial == Material)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

void UNorvaLabFootsteps::PlayStep(ENorvaLabGait Gait, float Decibels, bool bLanding)
{
	ACharacter* Character = Cast<ACharacter>(GetOwner());
	if (!Character || !FootstepSet)
	{
		return;
	}
	const int32 SurfaceIndex = FindSurface();
	const FNorvaLabFootstepSurface& Surface = SurfaceIndex == INDEX_NONE ? FootstepSet->Fallback : FootstepSet->Surfaces[SurfaceIndex];
	const int32 Count = Surface.Steps.Num();
	if (Count == 0)
	{
		return;
	}

	// A pick never repeats one of the surface's last few picks.
	const int32 Skip = FMath::Clamp(FootstepSet->RecentToSkip, 0, Count - 1);
	// Each surface has its own history, and the fallback's is stored under INDEX_NONE. Skip is at
	// most Count - 1, so at least one candidate always remains.
	TArray<int32>& Recent = RecentPicks.FindOrAdd(SurfaceIndex);
	TArray<int32> Candidates;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		bool bRecent = false;
		for (int32 Back = 0; Back < Skip && Back < Recent.Num(); ++Back)
		{
			bRecent = bRecent || Recent[Recent.Num() - 1 - Back] == Index;
		}
		if (!bRecent)
		{
			Candidates.Add(Index);
		}
	}
	const float PickDraw = Random.FRand();
	// A draw of 0.5 among three candidates gives floor(1.5), the second one. The clamp keeps the
	// index valid should the product round up to the count.
	const int32 Pick = Candidates[FMath::Clamp(int32(FMath::FloorToInt(PickDraw * float(Candidates.Num()))), 0, Candidates.Num() - 1)];
	Recent.Add(Pick);
	// Only the picks the next call will look at are kept; with a Skip of 0 the list ends up empty.
	while (Recent.Num() > Skip)
	{
		Recent.RemoveAt(0);
	}

	// The draw is mapped from 0..1 to -1..1, so a variation of 0.05 gives pitches from 0.95 to
	// 1.05.
	const float Pitch = 1.f + FootstepSet->PitchVariation * (2.f * Random.FRand() - 1.f);
	const float PlayedDecibels = Decibels + FootstepSet->VolumeVariation * (2.f * Random.FRand() - 1.f);
	// Converts decibels to a linear multiplier: 0 dB gives 1, and -6 dB gives about 0.5.
	const float Volume = FMath::Pow(10.f, PlayedDecibels * 0.05f);

	const bool bSpatial = !Character->IsLocallyControlled();
	FVector Location = FVector::ZeroVector;
	if (bSpatial)
	{
		Location = Character->GetActorLocation();
		if (const UCapsuleComponent* Capsule = Character->GetCapsuleComponent())
		{
			// The actor's location is the capsule's centre, so this lowers the sound to the feet.
			Location.Z -= Capsule->GetComponentScale().Z * Capsule->GetUnscaledCapsuleHalfHeight();
		}
	}

	// The record is filled and counted even when the chosen entry has no sound, so OnStep
	// listeners still hear of the step.
	LastStep.Surface = Surface.Name;
	LastStep.Sound = Surface.Steps[Pick];
	LastStep.Gait = Gait;
	LastStep.bLanding = bLanding;
	LastStep.Decibels = PlayedDecibels;
	LastStep.Volume = Volume;
	LastStep.Pitch = Pitch;
	LastStep.bSpatial = bSpatial;
	LastStep.Location = Location;
	++StepCount;

	if (USoundBase* Sound = LastStep.Sound)
	{
		if (!bSpatial)
		{
			UGameplayStatics::PlaySound2D(this, Sound, Volume, Pitch, 0.f, nullptr, Character);
		}
		else
		{
			// Built on the first step that needs it and reused until SetFootstepSet clears it.
			// Volume is full inside the inner radius and then falls linearly to silence over the
			// falloff distance.
			if (!OtherPlayersAttenuation)
			{
				OtherPlayersAttenuation = NewObject<USoundAttenuation>(this);
				FSoundAttenuationSettings& Settings = OtherPlayersAttenuation->Attenuation;
				Settings.bAttenuate = true;
				Settings.bSpatialize = true;
				Settings.DistanceAlgorithm = EAttenuationDistanceModel::Linear;
				Settings.AttenuationShape = EAttenuationShape::Sphere;
				Settings.AttenuationShapeExtents = FVector(FootstepSet->OtherPlayersInnerRadius, 0.0, 0.0);
				Settings.FalloffDistance = FootstepSet->OtherPlayersFalloff;
			}
			UGameplayStatics::PlaySoundAtLocation(this, Sound, Location, Volume, Pitch, 0.f, OtherPlayersAttenuation);
		}
	}
	// Listeners get a copy, so a listener that causes another step cannot change the one being
	// broadcast.
	const FNorvaLabStep Step = LastStep;
	OnStep.Broadcast(Step);
}

#undef LOCTEXT_NAMESPACE
