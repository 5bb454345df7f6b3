/*
 * Feeds header text held in memory to ParseHeader and GenerateCode, then checks the parsed model,
 * the generated text and the faults thrown. Generated text is searched for fragments instead of
 * being compared whole, so output that no fragment covers can change without breaking a test. The
 * first two tests share ProbeHeader, which makes its line numbers and the order of its
 * declarations part of what they expect; the others bring their own text.
 */
#include "HeaderModel.h"

#include <gtest/gtest.h>

#include <string>

using namespace NorvaHeaderTool;

namespace
{
// A header as a module writes it: the generated include last, markers with
// the engine's words.
const char* const ProbeHeader = R"(#pragma once
#include "UObject/Object.h"
#include "Probe.generated.h"

UENUM(BlueprintType)
enum class EProbeMode : uint8
{
	Off UMETA(DisplayName = "Switched off"),
	On = 3,
	MAX UMETA(Hidden)
};

USTRUCT(BlueprintType)
struct FProbeRow
{
	GENERATED_BODY()
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Name;
};

UINTERFACE(MinimalAPI)
class UProbeSpeaker : public UInterface
{
	GENERATED_BODY()
};

class IProbeSpeaker
{
	GENERATED_BODY()
public:
	virtual FString Speak() const = 0;
};

UCLASS(Abstract, Config = Game, meta = (DisplayName = "Probe"))
class NORVA_API UProbe : public UObject, public IProbeSpeaker, public FNoReflection
{
	GENERATED_BODY()
public:
	UPROPERTY(Config, EditAnywhere, meta = (ClampMin = "0"))
	TMap<FName, TArray<int32>> Volumes = {};
	UPROPERTY(Transient) uint8 bFlag : 1;
	UFUNCTION(BlueprintCallable, Category = "Probe|Math")
	int32 Add(int32 A, const TArray<FString>& B = {}) const { return A; }
	UFUNCTION(BlueprintNativeEvent)
	FString Greet(const FString& Who);
	virtual FString Greet_Implementation(const FString& Who);
protected:
	UFUNCTION(BlueprintImplementableEvent)
	void ReceiveTick(float DeltaSeconds);
	UPROPERTY()
	TObjectPtr<UObject> Held;
	struct FNested { int32 X; void F() { if (X) { } } };
};
)";
} // namespace

// The ASSERT size checks end the test before an index could run past a list that came out too
// short.
TEST(HeaderToolTest, ReadsTypesMembersAndEnumerations)
{
	const FHeader H = ParseHeader("/src/Probe.h", ProbeHeader);
	ASSERT_EQ(H.Enums.size(), 1u);
	const FEnumDecl& E = H.Enums[0];
	EXPECT_EQ(E.Name, "EProbeMode");
	EXPECT_EQ(E.UnderlyingType, "uint8");
	ASSERT_EQ(E.Entries.size(), 3u);
	EXPECT_EQ(E.Entries[1].Name, "On");
	ASSERT_EQ(E.Entries[0].Meta.size(), 1u);
	EXPECT_EQ(E.Entries[0].Meta[0], (std::pair<std::string, std::string>("DisplayName", "Switched off")));
	EXPECT_EQ(E.Entries[2].Meta[0].first, "Hidden");

	// The list does not follow the text: IProbeSpeaker is declared before UProbe, yet is expected
	// last, as the native half of the interface. FNested has no marker and is not counted.
	ASSERT_EQ(H.Types.size(), 4u);
	EXPECT_EQ(H.Types[0].Kind, ETypeKind::Struct);
	EXPECT_EQ(H.Types[1].Kind, ETypeKind::Interface);
	EXPECT_EQ(H.Types[2].Name, "UProbe");
	EXPECT_EQ(H.Types[3].Kind, ETypeKind::NativeInterface);
	const FTypeDecl& C = H.Types[2];
	// The first base becomes Super; the others keep their written order, including FNoReflection,
	// which has no declaration in this header.
	EXPECT_EQ(C.Super, "UObject");
	EXPECT_EQ(C.OtherBases, (std::vector<std::string>{"IProbeSpeaker", "FNoReflection"}));
	// Each property tests a different form: Volumes has a comma inside its template arguments and
	// an initialiser, bFlag shares a line with its marker and has a bit width, and Held follows
	// the functions. FNested::X must not be added.
	ASSERT_EQ(C.Properties.size(), 3u);
	EXPECT_EQ(C.Properties[0].Name, "Volumes");
	EXPECT_EQ(C.Properties[1].Name, "bFlag");
	EXPECT_EQ(C.Properties[2].Name, "Held");
	// Only functions with a marker count, so Greet_Implementation and FNested::F are left out.
	ASSERT_EQ(C.Functions.size(), 3u);
	const FFunctionDecl& Add = C.Functions[0];
	EXPECT_EQ(Add.Name, "Add");
	EXPECT_TRUE(Add.bConst);
	EXPECT_EQ(Add.ReturnType, "int32");
	ASSERT_EQ(Add.Params.size(), 2u);
	EXPECT_EQ(Add.Params[1].Name, "B");
	// The default argument "= {}" is dropped, while const and the reference stay part of the type.
	EXPECT_EQ(Add.Params[1].Type, "const TArray<FString>&");
	// The access comes from the label in force at the function, here "protected:" above
	// ReceiveTick.
	EXPECT_EQ(C.Functions[2].Access, EAccess::Protected);
}

TEST(HeaderToolTest, WritesRegistrationThroughTheBuilder)
{
	const FGeneratedFiles Files = GenerateCode(ParseHeader("/src/Probe.h", ProbeHeader), "ProbeModule");
	const char* const HeaderParts[] = {
		"#define CURRENT_FILE_ID FID_ProbeModule_Probe_h",
		"FID_ProbeModule_Probe_h_37_GENERATED_BODY NORVA_CLASS_BODY(UProbe, UObject, \"ProbeModule\")",
		"NORVA_STRUCT_BODY(FProbeRow, \"ProbeModule\")",
		"NORVA_INTERFACE_BODY(IProbeSpeaker, UProbeSpeaker)",
		"enum class EProbeMode : uint8;",
		"UEnum* StaticEnum<EProbeMode>();",
	};
	for (const char* Part : HeaderParts)
	{
		EXPECT_NE(Files.Header.find(Part), std::string::npos) << Part << "\n" << Files.Header;
	}
	// Function flags end with the access, so Add gains FUNC_Public and ReceiveTick FUNC_Protected,
	// and a bare UPROPERTY() gives CPF_None. Greet is registered through Greet_Implementation
	// while its own body is generated. The last argument of the enumeration's SetMetaData is the
	// position of the entry, not its value: MAX has the value 4 but is addressed as 2. Without
	// that argument the metadata belongs to the enumeration itself.
	const char* const SourceParts[] = {
		"#include \"/src/Probe.h\"",
		"FClassStaticParams{EClassFlags(CLASS_Abstract | CLASS_Config), \"Game\"}",
		"FClassStaticParams{EClassFlags(CLASS_MinimalAPI), nullptr}",
		"Builder.SetMetaData(\"DisplayName\", \"Probe\");",
		"::NorvaUObject::AddInterfaceIfReflected<IProbeSpeaker>(Builder);",
		"Builder.AddProperty<decltype(UProbe::Volumes)>(\"Volumes\", offsetof(UProbe, Volumes), EPropertyFlags(CPF_Config | CPF_Edit))",
		"Property->SetMetaData(FName(\"ClampMin\"), \"0\");",
		"EPropertyFlags(CPF_None)",
		"Builder.AddFunction<&UProbe::Add>(\"Add\", EFunctionFlags(FUNC_BlueprintCallable | FUNC_Public), {\"A\", \"B\"})",
		"Function->SetMetaData(FName(\"Category\"), \"Probe|Math\");",
		"Builder.AddFunction<&UProbe::Greet_Implementation>(\"Greet\", EFunctionFlags(FUNC_Event | FUNC_BlueprintEvent | FUNC_Public), {\"Who\"})",
		"Builder.AddEvent<&UProbe::ReceiveTick>(\"ReceiveTick\", EFunctionFlags(FUNC_Event | FUNC_BlueprintEvent | FUNC_Protected), {\"DeltaSeconds\"})",
		"auto UProbe::Greet(const FString& Who) -> FString",
		"CallNativeEvent<&UProbe::Greet_Implementation>(this, NorvaEventName, Who)",
		"auto UProbe::ReceiveTick(float DeltaSeconds) -> void",
		"{\"On\", int64(EProbeMode::On)}",
		"NorvaEnum->SetMetaData(\"DisplayName\", \"Switched off\", 0);",
		"NorvaEnum->SetMetaData(\"Hidden\", \"\", 2);",
		"NorvaEnum->SetMetaData(\"BlueprintType\", \"true\");",
	};
	for (const char* Part : SourceParts)
	{
		// A missing fragment prints the whole generated source, so that the actual wording can be
		// compared.
		EXPECT_NE(Files.Source.find(Part), std::string::npos) << Part << "\n" << Files.Source;
	}
}

TEST(HeaderToolTest, ServerCallsHandTheirArgumentsToTheNetworking)
{
	// ServerSend has parameters and validation, ServerPing has neither, so one header covers both
	// shapes of a server call.
	const char* Header = "#pragma once\n#include \"UObject/Object.h\"\n#include \"Net.generated.h\"\n"
						 "UCLASS()\nclass UNet : public UObject\n{\n\tGENERATED_BODY()\npublic:\n"
						 "\tUFUNCTION(Server, Reliable, WithValidation)\n\tvoid ServerSend(const TArray<FString>& Values, int32 Count);\n"
						 "\tUFUNCTION(Server, Reliable)\n\tvoid ServerPing();\n};\n";
	const FGeneratedFiles Files = GenerateCode(ParseHeader("/src/Net.h", Header), "M");
	// The lambda must capture Values by copy although the parameter is a reference, so that the
	// call does not depend on the caller's variable. The validation call is expected with the same
	// arguments as the implementation.
	const char* const Parts[] = {
		"Builder.AddFunction<&UNet::ServerSend>(\"ServerSend\", EFunctionFlags(FUNC_Net | FUNC_NetServer | FUNC_NetReliable | FUNC_NetValidate | FUNC_Public), {\"Values\", \"Count\"})",
		"auto UNet::ServerSend(const TArray<FString>& Values, int32 Count) -> void",
		"::NorvaUObject::CallNetFunction(const_cast<UNet*>(this), NorvaFunctionName, [Values, Count](UObject* NorvaTarget) -> bool {",
		"if (!NorvaThis->ServerSend_Validate(Values, Count))",
		"NorvaThis->ServerSend_Implementation(Values, Count);",
		"NorvaThis->ServerPing_Implementation();",
	};
	for (const char* Part : Parts)
	{
		EXPECT_NE(Files.Source.find(Part), std::string::npos) << Part << "\n" << Files.Source;
	}
	// Without WithValidation no validation function may be called, since the header's author was
	// never asked to write one.
	EXPECT_EQ(Files.Source.find("ServerPing_Validate"), std::string::npos);
}

// A marker word in a #define or in a comment must not count as a marker. The struct is unmarked
// too, so neither an include nor a macro definition may be written.
TEST(HeaderToolTest, HeadersWithoutReflectedTypesGenerateNothing)
{
	const FGeneratedFiles Files = GenerateCode(
		ParseHeader("/src/Plain.h", "#pragma once\n#define UCLASS(...)\n// UPROPERTY() in a comment\nstruct FPlain { int X; };\n"), "M");
	EXPECT_EQ(Files.Source.find("#include"), std::string::npos);
	EXPECT_EQ(Files.Header.find("#define"), std::string::npos);
}

// Runs each faulty header through the parser and checks both the reported line and a part of the
// message.
TEST(HeaderToolTest, FaultsNameTheirLine)
{
	struct FCase
	{
		const char* Body; // follows the two include lines
		int Line;
		// Only a part of the message, so the wording around it may change.
		const char* Message;
	};
	const FCase Cases[] = {
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditAnywere)\n\tint32 X;\n};\n", 7, "unknown UPROPERTY specifier 'EditAnywere'"},
		{"UCLASS(Abstrakt)\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n", 3, "unknown UCLASS specifier 'Abstrakt'"},
		{"UCLASS(Config)\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n", 3, "needs a value"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintPur)\n\tvoid F();\n};\n", 7, "unknown UFUNCTION specifier 'BlueprintPur'"},
		{"UENUM()\nenum class E : uint8\n{\n\tA UMETA(DisplayNam = \"x\"),\n};\n", 6, "unknown UMETA specifier 'DisplayNam'"},
		{"UCLASS()\nclass UA : public UObject\n{\n};\n", 4, "has no GENERATED_BODY()"},
		{"class UA : public UObject\n{\n\tGENERATED_BODY()\n};\n", 5, "has no UCLASS, USTRUCT or UINTERFACE marker"},
		{"class UA : public UObject\n{\n\tUPROPERTY()\n\tint32 X;\n};\n", 5, "no UCLASS or USTRUCT marker"},
		{"UPROPERTY()\nint32 GlobalValue;\n", 3, "outside a reflected class"},
		{"UCLASS()\nint32 NotAClass;\n", 3, "must be followed by the class"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F(int32);\n};\n", 7, "needs a name"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 X, Y;\n};\n", 7, "declare them apart"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(Server)\n\tvoid ServerF(int32 V);\n};\n", 7, "must be Reliable"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(WithValidation)\n\tvoid F(int32 V);\n};\n", 7, "belongs to a Server function"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tvoid F();\n};\n", 7, "use UFUNCTION"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n};\n", 7, "must be followed by the member"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUCLASS()\n\tclass UB : public UObject {};\n};\n", 7, "inside a class"},
		{"enum class E\n{\n\tA UMETA(Hidden),\n};\n", 5, "without UENUM()"},
		{"USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUPROPERTY(BlueprintReadOnly = true)\n\tint32 X;\n};\n", 7, "takes no value"},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Text = std::string("#include \"UObject/Object.h\"\n#include \"Bad.generated.h\"\n") + Case.Body;
		try
		{
			ParseHeader("Bad.h", Text);
			// Reached only if nothing was thrown. ADD_FAILURE does not leave the test, so the
			// remaining cases still run.
			ADD_FAILURE() << "accepted:\n" << Case.Body;
		}
		catch (const FHeaderError& Error)
		{
			// The body is printed with a wrong line, because the cases have no names to tell them
			// apart.
			EXPECT_EQ(Error.Line, Case.Line) << Case.Body << Error.what();
			EXPECT_NE(std::string(Error.what()).find(Case.Message), std::string::npos) << Error.what();
		}
	}
}

// The generated include stands before Other.h here; the rest of the header is valid, so the order
// is the only thing to refuse.
TEST(HeaderToolTest, TheGeneratedIncludeComesLast)
{
	const char* const Text = "#include \"Bad.generated.h\"\n#include \"Other.h\"\nUCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n";
	try
	{
		ParseHeader("Bad.h", Text);
		ADD_FAILURE() << "accepted a generated include before another";
	}
	catch (const FHeaderError& Error)
	{
		EXPECT_EQ(Error.Line, 1);
		EXPECT_NE(std::string(Error.what()).find("must be the last include"), std::string::npos) << Error.what();
	}
}
