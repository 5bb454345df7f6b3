#include "DemoProducts.h"

#include "DemoTerminal.h"
#include "HAL/IConsoleManager.h"
#include "NorvaLabSettingsProduct.h"
#include "Products/NorvaLabProductSubsystem.h"

#define LOCTEXT_NAMESPACE "DemoProducts"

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
