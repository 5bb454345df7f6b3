#pragma once
// A shared model with the upscaler, upscaling-quality, denoising,
// anti-aliasing and ray-tracing settings bound to their real bindings, on a
// machine of the test's choosing (adapter, back end, vendor stand-ins), and
// a recorder of the console variables those settings write.

#include "Support/BindingTestTexts.h"
#include "Support/SettingsModelTestFixture.h"

#include "Bindings/NorvaSettingGraphicsBindings.h"
#include "Bindings/NorvaSettingUpscalerBindings.h"
#include "HAL/IConsoleManager.h"
#include "Interfaces/IPluginManager.h"
#include "Bindings/NorvaSettingsConsoleVariables.h"
#include "RHI.h"
#include "RHIFacts.h"
#include "TestSupport/EngineTestState.h"

/** Each setup problem as its severity number, a blank and its message. */
inline TArray<FString> ProblemLines(const TArray<FNorvaSettingsCoreSetupProblem>& Problems)
{
	TArray<FString> Lines;
	for (const FNorvaSettingsCoreSetupProblem& Problem : Problems)
	{
		Lines.Add(FString::FromInt(Problem.Severity) + " " + Problem.Message.ToString());
	}
	return Lines;
}

/** Counts the writes of console variables while it lives. */
class FConsoleWriteCounter
{
public:
	explicit FConsoleWriteCounter(const TArray<FString>& Names)
	{
		for (const FString& Name : Names)
		{
			if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*Name))
			{
				Hooks.Add({Variable, Variable->OnChangedDelegate().AddLambda([this, Name](IConsoleVariable*) { ++Writes.FindOrAdd(Name); })});
			}
		}
	}
	~FConsoleWriteCounter()
	{
		for (const auto& [Variable, Handle] : Hooks)
		{
			Variable->OnChangedDelegate().Remove(Handle);
		}
	}
	FConsoleWriteCounter(const FConsoleWriteCounter&) = delete;
	FConsoleWriteCounter& operator=(const FConsoleWriteCounter&) = delete;

	int32 Total() const
	{
		int32 Sum = 0;
		for (const auto& [Name, Count] : Writes)
		{
			Sum += Count;
		}
		return Sum;
	}

	TMap<FString, int32> Writes;

private:
	TArray<TPair<IConsoleVariable*, FDelegateHandle>> Hooks;
};

class FUpscalerBindingsTest : public FSettingsModelTest
{
protected:
	/** The machine the settings run on; plug-ins are mounted after the facts are set, as at start. */
	struct FMachine
	{
		uint32 Vendor = uint32(EGpuVendorId::Nvidia);
		ERHIInterfaceType Interface = ERHIInterfaceType::D3D12;
		TArray<FString> Plugins = {"DLSS", "FSR", "XeSS", "NIS"};
	};

	void SetUp() override
	{
		FSettingsModelTest::SetUp();
		EngineTestState::Reset();
	}

	void TearDown() override
	{
		Model.Reset();
		IPluginManager::Get().UnmountAllPlugins();
		EngineTestState::Reset();
		FSettingsModelTest::TearDown();
	}

	static void Use(const FMachine& Machine)
	{
		IPluginManager::Get().UnmountAllPlugins();
		GRHIVendorId = Machine.Vendor;
		FRHIFacts::SetInterfaceType(Machine.Interface);
		for (const FString& Plugin : Machine.Plugins)
		{
			EXPECT_TRUE(IPluginManager::Get().MountPlugin(Plugin)) << Plugin;
		}
	}

	/** Hardware ray tracing as the back end and the project give it: off, on for the run, or on demand. */
	enum class ERayTracing
	{
		Unsupported,
		On,
		OnDemand,
	};
	static void UseRayTracing(ERayTracing Mode)
	{
		GRHISupportsRayTracing = Mode != ERayTracing::Unsupported;
		GRHISupportsRayTracingShaders = GRHISupportsRayTracing;
		SetAt("r.RayTracing", Mode == ERayTracing::Unsupported ? "0" : "1", ECVF_SetByProjectSetting);
		SetAt("r.RayTracing.EnableOnDemand", Mode == ERayTracing::OnDemand ? "1" : "0", ECVF_SetByProjectSetting);
	}

	static void SetAt(const char* Name, const char* Value, EConsoleVariableFlags Layer)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
		ASSERT_NE(Variable, nullptr) << Name;
		Variable->Set(Value, Layer);
	}

	template <class TBinding, class TKind>
	TKind* Bind(TKind* Setting)
	{
		Setting->SetBinding(NewObject<TBinding>(Setting, TBinding::StaticClass(), FName("Binding")));
		return Setting;
	}

	/** The five settings (anti-aliasing and ray tracing only when asked), then a loaded model. */
	void MakeSettings(bool bWithAntiAliasing = true, bool bWithRayTracing = true)
	{
		Upscaler = Bind<UNorvaSettingUpscalerBinding>(
			Collection.AddChoice("Test.Upscaler.Upscaler", {"Default", "Engine", "DLSS", "FSR", "XeSS", "NIS"}, ENorvaSettingApplyMode::OnApply));
		Quality = Bind<UNorvaSettingUpscalerQualityBinding>(Collection.AddChoice("Test.Upscaler.Quality",
			{"Quality", "NativeAA", "UltraQuality", "Balanced", "Performance", "UltraPerformance", "Unknown"}, ENorvaSettingApplyMode::OnApply));
		Denoising = Bind<UNorvaSettingUpscalerDenoisingBinding>(Collection.AddToggle("Test.Upscaler.Denoising", ENorvaSettingApplyMode::OnApply));
		if (bWithAntiAliasing)
		{
			AntiAliasing = Bind<UNorvaSettingAntiAliasingBinding>(Collection.AddChoice(
				"Test.Upscaler.AntiAliasing", {"Default", "Off", "FXAA", "TAA", "TSR", "SMAA", "MSAA"}, ENorvaSettingApplyMode::OnApply));
		}
		if (bWithRayTracing)
		{
			RayTracing = Bind<UNorvaSettingRayTracingBinding>(Collection.AddToggle("Test.Upscaler.RayTracing", ENorvaSettingApplyMode::OnApply));
		}
		Model = MakeModel();
		Model->Load();
	}

	/** Sets the values given (null: unchanged) and applies them in one batch. */
	void Apply(const TArray<TPair<UNorvaSetting*, FString>>& Values)
	{
		for (const auto& [Setting, Value] : Values)
		{
			EXPECT_TRUE(Model->SetValue(Setting, Value)) << Setting->Tag.ToString() << " = " << Value;
		}
		Model->Apply({}, nullptr, false);
	}

	/** "1" for a value the framework holds, "-" for a variable the framework does not hold; "<missing>" when absent. */
	static FString StateOf(const FString& Name)
	{
		const IConsoleVariable* Variable = NorvaSettings::FindConsoleVariable(Name);
		if (!Variable)
		{
			return "<missing>";
		}
		return NorvaSettings::IsConsoleVariableSetByFramework(Name) ? Variable->GetString() : FString("-");
	}

	TUniquePtr<FNorvaSettingsModel> Model;
	UNorvaSettingChoice* Upscaler = nullptr;
	UNorvaSettingChoice* Quality = nullptr;
	UNorvaSettingToggle* Denoising = nullptr;
	UNorvaSettingChoice* AntiAliasing = nullptr;
	UNorvaSettingToggle* RayTracing = nullptr;
};
