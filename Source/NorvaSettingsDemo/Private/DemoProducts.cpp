#include "DemoProducts.h"

#include "DemoTerminal.h"
#include "Footsteps/NorvaLabFootstepSet.h"
#include "HAL/IConsoleManager.h"
#include "HAL/UnrealMemory.h"
#include "Math/RandomStream.h"
#include "Misc/Parse.h"
#include "Modules/ModuleManager.h"
#include "NorvaLabSettingsProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Sound/SoundWave.h"
#include "TestLevel/TestLevel.h"
#include "UObject/Package.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsDemo"

namespace
{
// Samples per second. The buffer size and the envelope's times both derive from it, so a step
// stays a tenth of a second if it changes: 48000 / 10 = 4800 samples.
constexpr int32 StepRate = 48000;

/**
 * One footstep: a short burst of noise, smoothed so that it thumps rather than hisses, dying away
 * within a tenth of a second. Brightness (0 to 1) keeps more of the high end: stone clicks, wood thuds.
 */
USoundWave* MakeStep(UObject* Outer, const FString& Name, int32 Seed, float Brightness)
{
	USoundWave* Wave = NewObject<USoundWave>(Outer, USoundWave::StaticClass(), FName(Name));
	constexpr int32 Samples = StepRate / 10;
	Wave->SetSampleRate(StepRate);
	Wave->NumChannels = 1;
	Wave->Duration = float(Samples) / StepRate;
	// Two bytes for each 16-bit mono sample: 4800 samples take 9600 bytes.
	Wave->RawPCMDataSize = Samples * 2;
	Wave->RawPCMData = static_cast<uint8*>(FMemory::Malloc(Wave->RawPCMDataSize));
	// The noise depends on the seed alone, so a step sounds the same in every run.
	FRandomStream Noise(Seed);
	float Smoothed = 0.f;
	for (int32 Index = 0; Index < Samples; ++Index)
	{
		const float Time = float(Index) / StepRate;
		// Moves part of the way from the last value to a new random one between -1 and 1.
		// Brightness 0.8 moves by 0.48 of the gap and 0.2 by 0.18; the smaller share smooths more.
		Smoothed += (Noise.GetFraction() * 2.f - 1.f - Smoothed) * (0.08f + 0.5f * Brightness);
		// A quick attack (2 ms), then an exponential fall.
		const float Envelope = FMath::Min(Time / 0.002f, 1.f) * FMath::Exp(-Time * 45.f);
		// The gain of 3 can pass full scale, so the clamp comes before the cast: Level stays
		// within -20000 to 20000, which fits an int16.
		const int16 Level = int16(FMath::Clamp(Smoothed * Envelope * 3.f, -1.f, 1.f) * 20000.f);
		// Low byte first. The cast to uint16 keeps the bit pattern of negative levels: -2 is
		// 0xFFFE and is stored as FE, FF.
		Wave->RawPCMData[Index * 2] = uint8(uint16(Level) & 0xFF);
		Wave->RawPCMData[Index * 2 + 1] = uint8(uint16(Level) >> 8);
	}
	return Wave;
}

FNorvaLabFootstepSurface MakeSurface(UObject* Outer, FName Name, UPhysicalMaterial* Material, int32 Seed, float Brightness)
{
	FNorvaLabFootstepSurface Surface;
	Surface.Name = Name;
	Surface.PhysicalMaterial = Material;
	// Three variants with seeds in a row: Stone starts at 11 and uses 11, 12 and 13. Base seeds
	// closer than three apart would share noise between surfaces.
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Surface.Steps.Add(MakeStep(Outer, FString::Printf(TEXT("SW_Step_%s_%d"), *Name.ToString(), Index), Seed + Index, Brightness));
	}
	return Surface;
}

struct FFootstepSetRegistration
{
	// Runs before main and makes no object: the captureless lambda creates the set and its waves
	// only when it is called.
	FFootstepSetRegistration()
	{
		FAssetStore::Get().Register(
			NorvaDemo::FootstepSetPath,
			[](UPackage* Package, FName AssetName) -> UObject* {
				UNorvaLabFootstepSet* Set = NewObject<UNorvaLabFootstepSet>(Package, UNorvaLabFootstepSet::StaticClass(), AssetName);
				Set->Surfaces.Add(MakeSurface(Set, "Stone", NorvaTestLevel::GetStoneMaterial(), 11, 0.8f));
				Set->Surfaces.Add(MakeSurface(Set, "Wood", NorvaTestLevel::GetWoodMaterial(), 23, 0.2f));
				Set->Fallback = MakeSurface(Set, "Ground", nullptr, 37, 0.5f);
				return Set;
			},
			"/Script/NorvaLab.NorvaLabFootstepSet");
	}
};
const FFootstepSetRegistration FootstepSetRegistration;

// The classes RegisterForRun has registered and UnregisterDemoProducts still has to take back.
TArray<TSubclassOf<UNorvaLabProduct>> Registered;
} // namespace

FName UDemoProduct::GetProductId() const { return "SettingsDemo"; }
FText UDemoProduct::GetDisplayName() const { return LOCTEXT("DemoProductName", "Settings Demo"); }
FText UDemoProduct::GetPitch() const { return LOCTEXT("DemoProductPitch", "The settings framework in a small room of stone and wood."); }
TSoftObjectPtr<UWorld> UDemoProduct::GetBackdrop() const { return TSoftObjectPtr<UWorld>(FSoftObjectPath(NorvaTestLevel::MapObjectPath)); }
TSoftObjectPtr<UNorvaLabFootstepSet> UDemoProduct::GetFootstepSet() const
{
	return TSoftObjectPtr<UNorvaLabFootstepSet>(FSoftObjectPath(NorvaDemo::FootstepSetPath));
}

FName UDemoSecondProduct::GetProductId() const { return "SecondDemo"; }
FText UDemoSecondProduct::GetDisplayName() const { return LOCTEXT("SecondProductName", "Second Demo"); }
FText UDemoSecondProduct::GetPitch() const { return LOCTEXT("SecondProductPitch", "A second product, so that the showcase opens on its hub."); }
int32 UDemoSecondProduct::GetSortOrder() const { return 1; }

namespace
{
/** The demo's stand-in products asked for with -DemoProducts=N; false when the switch is not given. */
bool GetStandInCount(const TCHAR* CommandLine, int32& OutCount)
{
	// The result tells an absent switch from N=0: absent means the settings product, 0 means no
	// product at all.
	OutCount = 0;
	return FParse::Value(CommandLine, TEXT("-DemoProducts="), OutCount);
}

/** Registers a product class for this run; UnregisterDemoProducts takes it back. */
void RegisterForRun(TSubclassOf<UNorvaLabProduct> Class)
{
	NorvaLab::RegisterProduct(Class);
	Registered.Add(Class);
}
} // namespace

bool NorvaDemo::RegisterDemoProducts(const TCHAR* CommandLine, FString& OutError)
{
	int32 Count = 0;
	if (!GetStandInCount(CommandLine, Count))
	{
		// The showcase's own product, started as the game starts its plug-in's module (ShutdownAll stops it).
		if (!FModuleManager::Get().LoadModule(SettingsProductModule))
		{
			OutError = FString("the settings product's module ") + SettingsProductModule + " does not start";
			return false;
		}
		return true;
	}
	// Checked before the loop, so a refused count registers nothing and the index stays inside
	// Classes.
	if (Count < 0 || Count > 2)
	{
		OutError = FString::Printf(TEXT("-DemoProducts=%d: the demo has 0, 1 or 2 products"), Count);
		return false;
	}
	const TSubclassOf<UNorvaLabProduct> Classes[] = {UDemoProduct::StaticClass(), UDemoSecondProduct::StaticClass()};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		RegisterForRun(Classes[Index]);
	}
	return true;
}

FString NorvaDemo::GetDefaultStartMap(const TCHAR* CommandLine)
{
	int32 Count = 0;
	// The switch alone decides, not its number: -DemoProducts=0 also starts in the test level.
	return GetStandInCount(CommandLine, Count) ? FString(NorvaTestLevel::MapObjectPath) : FString();
}

void NorvaDemo::UnregisterDemoProducts()
{
	for (const TSubclassOf<UNorvaLabProduct>& Class : Registered)
	{
		NorvaLab::UnregisterProduct(Class);
	}
	// Emptied so that a second call has nothing left to unregister.
	Registered.Reset();
}

FText UDemoAudioProduct::GetDisplayName() const { return LOCTEXT("AudioName", "Sound Stage"); }
FText UDemoAudioProduct::GetPitch() const { return LOCTEXT("AudioPitch", "Mixes, voices and subtitles to listen through."); }
FText UDemoInputProduct::GetDisplayName() const { return LOCTEXT("InputName", "Input Yard"); }
FText UDemoInputProduct::GetPitch() const { return LOCTEXT("InputPitch", "Keys, sticks and triggers to try out."); }

namespace
{
FAutoConsoleCommand ProductsCommand(TEXT("demo.products"),
	TEXT("Adds the settings product and two stand-in products, so that the showcase shows its hub of three."),
	FConsoleCommandDelegate::CreateLambda([]() {
		// The settings product's own module registers it when the game starts that module; a repeat is ignored.
		NorvaLab::RegisterProduct(UNorvaLabSettingsProduct::StaticClass());
		NorvaLab::RegisterProduct(UDemoAudioProduct::StaticClass());
		NorvaLab::RegisterProduct(UDemoInputProduct::StaticClass());
		NorvaDemo::GetTerminal().PrintLine(
			FString::Printf(TEXT("demo.products: %d products registered"), NorvaLab::GetRegisteredProducts().Num()));
	}));
} // namespace

#undef LOCTEXT_NAMESPACE
