// Property text: text a property refuses leaves its value alone; a value a
// property accepts exports to text that imports to the same export, also
// after that text has been through an ini file as SaveConfig and LoadConfig
// take it; reading one value from a longer text stops inside that text.

#include "NorvaFuzz.h"

#include "CoreUObjectTestTypes.h"
#include "Misc/ConfigTypes.h"
#include "Misc/OutputDevice.h"

namespace
{
using NorvaFuzz::Printable;

struct FTarget
{
	UTestAllTypes* Object = nullptr;
	TArray<const FProperty*> Properties;

	FTarget()
	{
		Object = NewObject<UTestAllTypes>();
		Object->AddToRoot();
		for (TFieldIterator<FProperty> It(UTestAllTypes::StaticClass()); It; ++It)
		{
			Properties.push_back(*It);
		}
	}
};

FTarget& Target()
{
	static FTarget Instance;
	return Instance;
}

FString ThroughIniFile(const FString& Value)
{
	FConfigFile File;
	File.SetString("Section", "Key", Value);
	FString Text;
	File.WriteToString(Text);
	FConfigFile Read;
	Read.ProcessInputFileContents(Text);
	FString Back;
	Read.GetString("Section", "Key", Back);
	return Back;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	FTarget& T = Target();
	const FProperty* Property = T.Properties[Input.Byte() % T.Properties.size()];
	const std::string_view Text = Input.Rest();
	void* Value = Property->ContainerPtrToValuePtr<void>(T.Object);
	const auto Export = [&] { return Property->ExportTextValue(Value); };
	const FString Where = Property->GetName() + " <- " + Printable(Text);

	FRecordingOutputDevice Errors;
	const FString Before = Export();
	if (!Property->ImportTextValue(Text, Value, T.Object, PPF_None, &Errors))
	{
		FUZZ_CHECK(Export() == Before, Where + ": a refused text changed the value");
	}
	else
	{
		const FString Exported = Export();
		FUZZ_CHECK(Property->ImportTextValue(Exported, Value, T.Object, PPF_None, &Errors), Where + ": its export " + Printable(Exported) + " is refused");
		FUZZ_CHECK(Export() == Exported, Where + ": " + Printable(Exported) + " reads back as " + Printable(Export()));

		const FString FromIni = ThroughIniFile(Exported);
		FUZZ_CHECK(FromIni == Exported, Where + ": the ini file gave back " + Printable(FromIni));
	}

	// One value read from the front of a longer text, as structures and arrays read their members.
	const FString Buffer(Text);
	const TCHAR* Rest = Property->ImportText_Direct(Buffer.c_str(), Value, T.Object, PPF_Delimited, &Errors);
	FUZZ_CHECK(!Rest || (Rest >= Buffer.c_str() && Rest <= Buffer.c_str() + Buffer.size()), Where);
	return 0;
}
