<html>
<!--- a ColdFusion comment
      over two lines --->
<cfset greeting = "Hello">
<cfquery name="users"
         datasource="#dsn#">
  SELECT name FROM users
</cfquery>
<p>Welcome, #greeting#!</p>
<!-- an HTML comment -->
<script>var x = "cf"; // note
</script>
</html>
